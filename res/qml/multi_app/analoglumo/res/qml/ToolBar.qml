import commonQml as Common

Common.ToolBar {}
