<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="en_US">
<context>
    <name>FilterListModel</name>
    <message>
        <source>ZozuraLumoPro.description</source>
        <translation>Classic cameras &amp; film effects</translation>
    </message>
    <message>
        <source>ZozuraLumoPro.tooltip</source>
        <translation>Recreate the look of classic cameras and film stocks</translation>
    </message>
    <message>
        <source>ColorLumoPro.description</source>
        <translation>Color filters &amp; creative effects</translation>
    </message>
    <message>
        <source>ColorLumoPro.tooltip</source>
        <translation>Color correction, retouching and creative filters</translation>
    </message>
    <message>
        <source>Quell.description</source>
        <translation>Noise Reduction</translation>
    </message>
    <message>
        <source>Quell.tooltip</source>
        <translation>Remove noise while keeping fine detail</translation>
    </message>
    <message>
        <source>HDRLumoPro.Multy.description</source>
        <translation>Merge - multiple exposures</translation>
    </message>
    <message>
        <source>HDRLumoPro.Multy.tooltip</source>
        <translation>Merge several exposures of one scene into one HDR image</translation>
    </message>
    <message>
        <source>HDRLumoPro.Single.description</source>
        <translation>Tone mapping - single image</translation>
    </message>
    <message>
        <source>HDRLumoPro.Single.tooltip</source>
        <translation>Give a single image the HDR look</translation>
    </message>
    <message>
        <source>MetaPresets.description</source>
        <translation>Sequence of Vel presets</translation>
    </message>
    <message>
        <source>MetaPresets.tooltip</source>
        <translation>Run presets of several applications one after another</translation>
    </message>
    <message>
        <source>PerspectiveLumo.description</source>
        <translation>Correct perspective</translation>
    </message>
    <message>
        <source>PerspectiveLumo.tooltip</source>
        <translation>Straighten lines and correct lens distortion</translation>
    </message>
    <message>
        <source>Sharpner.OUT.description</source>
        <translation>Output Razodivaz</translation>
    </message>
    <message>
        <source>Sharpner.OUT.tooltip</source>
        <translation>Sharpen an image for screen or print</translation>
    </message>
    <message>
        <source>Sharpner.RAW.description</source>
        <translation>RAW Pre-razodivaz</translation>
    </message>
    <message>
        <source>Sharpner.RAW.tooltip</source>
        <translation>Restore the detail that the camera's sensor softened</translation>
    </message>
    <message>
        <source>DuvuroLumoPro.description</source>
        <translation>Black-and-white photography</translation>
    </message>
    <message>
        <source>DuvuroLumoPro.tooltip</source>
        <translation>Convert to black and white with film and toning</translation>
    </message>
    <message>
        <source>Tamber.description</source>
        <translation>Adjust color &amp; tonality</translation>
    </message>
    <message>
        <source>Tamber.tooltip</source>
        <translation>Adjust color and tonality with precise local control</translation>
    </message>
</context>
<context>
    <name>FilterName</name>
    <message>
        <source>Background</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fine Structures</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hot Pixels</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shadows</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Skin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sky</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Strong Noise</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>GlobalTranslationContext</name>
    <message>
        <source>Preset.Adoxical.Toolip</source>
        <translation>HDR Lumo, then Duvuro Lumo</translation>
    </message>
    <message>
        <source>Preset.DryPlate.Toolip</source>
        <translation>Duvuro Lumo, then Zozura Lumo</translation>
    </message>
    <message>
        <source>Preset.ExpiredFilm.Toolip</source>
        <translation>Color Lumo, then Zozura Lumo</translation>
    </message>
    <message>
        <source>Preset.FalseColorIR.Toolip</source>
        <translation>Tamber, then Color Lumo</translation>
    </message>
    <message>
        <source>Preset.GoldenHaze.Toolip</source>
        <translation>Tamber, then Color Lumo</translation>
    </message>
    <message>
        <source>Preset.Kalopsia.Toolip</source>
        <translation>Color Lumo, then Duvuro Lumo</translation>
    </message>
    <message>
        <source>Preset.PurleHaze.Tooplip</source>
        <translation>Tamber, then Color Lumo</translation>
    </message>
    <message>
        <source>Preset.SharpAndIntense.Toolip</source>
        <translation>Color Lumo, then Duvuro Lumo</translation>
    </message>
    <message>
        <source>Preset.SoftAndDramatic.Toolip</source>
        <translation>Tamber, then Color Lumo</translation>
    </message>
    <message>
        <source>Preset.Sprezzatura.Toolip</source>
        <translation>Color Lumo, then Duvuro Lumo</translation>
    </message>
    <message>
        <source>Preset.EarlyMorning.Toolip</source>
        <translation>Tamber, then Color Lumo</translation>
    </message>
    <message>
        <source>Preset.LateAfternoon.Toolip</source>
        <translation>Tamber, then Color Lumo</translation>
    </message>
    <message>
        <source>Preset.SoftBlues.Toolip</source>
        <translation>Color Lumo, then Duvuro Lumo</translation>
    </message>
    <message>
        <source>Preset.FadeAway.Toolip</source>
        <translation>Tamber, then Zozura Lumo</translation>
    </message>
    <message>
        <source>Preset.VintageGold.Toolip</source>
        <translation>Color Lumo, then Zozura Lumo</translation>
    </message>
    <message>
        <source>Preset.DramaticBW.Toolip</source>
        <translation>Duvuro Lumo, then Zozura Lumo</translation>
    </message>
</context>
<context>
    <name>KestrelPalette</name>
    <message>
        <source>Vel Zuradezudi 7 Palette</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show Palette</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hide Palette</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ui::common::HostApplicationControl</name>
    <message>
        <source>%1 was not able to apply the filter's effect to a separate layer. The effect will be applied to the active layer. If you would like to apply %1 to a separate layer or selectively, please check to make sure your application supports the %2 and that you are not working in a limited functionality mode, such as the Quick Fix mode of Adobe Photoshop Elements, or that you are not working with a 16-bit image.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>wrappers::KestrelController</name>
    <message>
        <source>Warning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Plugin has identified that the active layer is a Smart Object and will now operate as a Smart Filter. The Brush will be deactivated, and the effect will be applied to the current layer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VelBrushTool</name>
    <message>
        <source>Working in concert with Adobe Photoshop , you can easily apply, or brush on a variety of filter effects to any image.</source>
        <translation>By integrating with Adobe Photoshop, you can easily apply or brush on a variety of filter effects to any image.</translation>
    </message>
</context>
</TS>
