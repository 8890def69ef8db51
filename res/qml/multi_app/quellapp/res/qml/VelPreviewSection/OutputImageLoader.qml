import commonQml as Common

Common.OutputImageLoader {}
