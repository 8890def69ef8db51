<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="en_US">
<context>
    <name>HostApplicationControl</name>
    <message>
        <source>Separate Layer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current Layer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You select an option to convert layer to a Smart Object, and plugin now will operate as a Smart Filter. The Brush will be deactivated.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saving...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Processing image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 was not able to apply the filter&apos;s effect to a separate layer. The effect will be applied to the active layer. If you would like to apply %1 to a separate layer or selectively, please check to make sure your application supports the %2 Palette and that you are not working in a limited functionality mode, such as the Quick Fix mode of Adobe Photoshop Elements, or that you are not working with a 16-bit image.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vel Zuradezudi Warning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>If you close the application all changes will be lost. Do you want to continue?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close without saving</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>When you switch to another plugin all changes made in the current would be saved as non-destructive, but after you save changes in other plugin, you won`t be able to return and modify current changes. Do you want to continue?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your image will be saved with the current edit before being sent to a new plugin. Do you want to proceed?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ui::common::checkforupdate</name>
    <message>
        <source>A New version of Vel Zuradezudi is available!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vel Zuradezudi %1 is now available - you have %2. Would you like to download it now?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Install now</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Later</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You&apos;re up-to-date!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vel Zuradezudi %1 is currently the newest version available.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Request failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to connect to update server. Please, try again later or check the internet connection.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Updating Vel Zuradezudi</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ui::common::db</name>
    <message>
        <source>Database error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>We detected the problem with the connection to the database of collections, filters and presets. Please, contact Customers support.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ui::notification::Controller</name>
    <message>
        <source>Image %1 is exported</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ui::settings::SettingsPropertyModel</name>
    <message>
        <source>Use last setting</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ui::out_sharp::SettingRelatedStringModel</name>
    <message>
        <source>Metric_Automatic</source>
        <translation>Automatic</translation>
    </message>
    <message>
        <source>Metric_Reading</source>
        <translation>Up to 60 cm</translation>
    </message>
    <message>
        <source>Metric_Mounted</source>
        <translation>60 to 150 cm</translation>
    </message>
    <message>
        <source>Metric_Large Mounted</source>
        <translation>1.2 to 2.5 m</translation>
    </message>
    <message>
        <source>Metric_Banner</source>
        <translation>1.8 to 3 m</translation>
    </message>
    <message>
        <source>Metric_Billboard</source>
        <translation>3+ m</translation>
    </message>
    <message>
        <source>Imperial_Automatic</source>
        <translation>Automatic</translation>
    </message>
    <message>
        <source>Imperial_Reading</source>
        <translation>Up to 2&apos;</translation>
    </message>
    <message>
        <source>Imperial_Mounted</source>
        <translation>2&apos; - 5&apos;</translation>
    </message>
    <message>
        <source>Imperial_Large Mounted</source>
        <translation>4&apos; - 8&apos;</translation>
    </message>
    <message>
        <source>Imperial_Banner</source>
        <translation>6&apos; - 10&apos;</translation>
    </message>
    <message>
        <source>Imperial_Billboard</source>
        <translation>10&apos; +</translation>
    </message>
</context>
<context>
    <name>ui::out_sharp::OutSharpPresetController</name>
    <message>
        <source>ZRT_3_0.OutputSharpening.PrintResolution.InkjetPanel</source>
        <translation>Custom Inkjet Printer resolution by default is 1200X600</translation>
    </message>
    <message>
        <source>ZRT_3_0.OutputSharpening.PrintResolution.LABPanel</source>
        <translation>Custom Continuous tone Printer resolution is 150 dpi by default</translation>
    </message>
</context>
<context>
    <name>ui::hdr::MergeInputImagesModel</name>
    <message>
        <source>ImageWarningList/InconsistentLayout</source>
        <translation>One or more images in the series have different sizes. HDR Lumo will automatically crop the images to the same size and aspect ratio.</translation>
    </message>
    <message>
        <source>ImageWarningTooltip/InconsistentLayout</source>
        <translation>This image is a different size from the other images in the series. HDR Lumo will crop the image to the same size and aspect ratio as the remaining images in the series.</translation>
    </message>
    <message>
        <source>ImageWarningList/EvOrderNotEqualToBrightness</source>
        <translation>One or more images in the series have EV settings in Metadata that do not match average brightness order.</translation>
    </message>
    <message>
        <source>ImageWarningTooltip/EvOrderNotEqualToBrightness</source>
        <translation>EV settings in Metadata do not match average brightness order.</translation>
    </message>
    <message>
        <source>ImageWarningList/LargeEvDistance</source>
        <translation>One or more images have three stops or more difference from the adjacent image. A spacing of three or more stops can result in reduced image quality and is not recommended.</translation>
    </message>
    <message>
        <source>ImageWarningTooltip/LargeEvDistance</source>
        <translation>The difference in exposure between this image and the adjacent images is very large. To get the best possible quality, a difference of three stops or less is recommended.</translation>
    </message>
    <message>
        <source>ImageWarningList/ExtremeDarkBrightImages</source>
        <translation>One or more images in the series is too dark or too bright compared to other images in the series. Image brightness is recommended to average between 4% and 98%, to get the best possible quality for the resulting image.</translation>
    </message>
    <message>
        <source>ImageWarningTooltip/ExtremeDarkBrightImages</source>
        <translation>This image is too dark or too bright compared to other images in the series. Image brightness is recommended to average between 4% and 98%, to get the best possible quality for the resulting image.</translation>
    </message>
    <message>
        <source>ImageWarningList/FlashUsed</source>
        <translation>According to this image&apos;s metadata, a flash may have been used at the time of exposure. This may negatively impact the quality of the merged image.</translation>
    </message>
    <message>
        <source>ImageWarningTooltip/FlashUsed</source>
        <translation>According to the embedded metadata, a flash fired when this image was captured. The use of flash in an HDR image series can create unexpected results and is not recommended.</translation>
    </message>
    <message>
        <source>ImageWarningList/EvDuplication</source>
        <translation>One or more images in the series have the same exposure information. Please check to ensure the correct images were loaded and then use the Exposure Value Spacing selector to automatically fill in the exposure values or the Exposure Value selector beneath the affected images.</translation>
    </message>
    <message>
        <source>ImageWarningTooltip/EvDuplication</source>
        <translation>This image has the same exposure information as another image in the series. If the image is a duplicate exposure, please exit HDR Lumo and select the images for this series again. If the image is not a duplicate, please select the appropriate exposure bias using the drop-down menu below.</translation>
    </message>
    <message>
        <source>ImageWarningList/EvMissing</source>
        <translation>This image is missing exposure data. Please select the appropriate exposure value in the pull-down menu below.</translation>
    </message>
    <message>
        <source>ImageWarningTooltip/EvMissing</source>
        <translation>The exposure information for this image could not be found. Please select the appropriate exposure bias for this image in the pull-down menu below.</translation>
    </message>
    <message>
        <source>ImageWarningList/InconsistentFileExtension</source>
        <translation>One or more images have a different file extension that the other images in the series. Please check and confirm that all images in the series belong.</translation>
    </message>
    <message>
        <source>ImageWarningTooltip/InconsistentFileExtension</source>
        <translation>This image has a different file extension from the other images in the series.</translation>
    </message>
    <message>
        <source>ImageWarningList/DifferentColorProfiles</source>
        <translation>One or more images have different color profiles, which may result in reduced image quality.</translation>
    </message>
    <message>
        <source>ImageWarningTooltip/DifferentColorProfiles</source>
        <translation>This image has a different color profile from other images in the series, which may result in reduced image quality.</translation>
    </message>
    <message>
        <source>ImageWarningList/InconsistentBitDepth</source>
        <translation>One or more images have a different bit-depth than the other images in the series, which may result in reduced image quality.</translation>
    </message>
    <message>
        <source>ImageWarningTooltip/InconsistentBitDepth</source>
        <translation>This image has a different bit depth from the other images in the series which may result in reduced image quality.</translation>
    </message>
    <message>
        <source>ImageWarningList/DifferentSize</source>
        <translation>One or more images have a different size than the other images in the series, this may result in reduced image quality.</translation>
    </message>
    <message>
        <source>ImageWarningTooltip/DifferentSize</source>
        <translation>This image has a different size from the other images in the series which may result in reduced image quality.</translation>
    </message>
    <message>
        <source>ImageWarningList/NoColorProfile</source>
        <translation>One or more images have no color profile. HDR Lumo will use sRGB for the merged image.</translation>
    </message>
    <message>
        <source>ImageWarningTooltip/NoColorProfile</source>
        <translation>This image has no color profile; it is taken as sRGB.</translation>
    </message>
    <message>
        <source>ImageWarningList/LowAlignmentConfidence</source>
        <translation>One or more images could not be aligned reliably with the other images in the series. Please check that all images show the same scene; a misplaced image can blur or double the merged image.</translation>
    </message>
    <message>
        <source>ImageWarningTooltip/LowAlignmentConfidence</source>
        <translation>This image could not be aligned reliably with the other images in the series. It may show another scene or have moved too much.</translation>
    </message>
</context>
</TS>
