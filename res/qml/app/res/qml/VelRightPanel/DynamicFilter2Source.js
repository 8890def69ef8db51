// The editor that shows a parameter group of each UI type a filter
// description can name. A type missing here, or whose file is not in the
// module, shows no editor: the filter section leaves that group out.
//
// How a filter section loads an editor (DynamicFilterSection.qml):
// - the editor is the root item of its file, loaded by a Loader as wide as
//   the section, enabled and opaque while the group's enabledParams is true
//   (else disabled at 0.4);
// - once loaded, the section sets on every editor:
//     elemsModel   (bound)    the group's parameter model, the row's elemsModel role
//     modelName    (bound)    the filter's name
//     filterIndex  (bound)    the filter's row in the stack
//     sectionIndex (one-time) the group's row in the filter's own model
//     width, opacity (bound)  the loader's width; 0.4 while the filter is dragged
//   an editor declares those it uses; the others are skipped;
// - by UI type, also:
//     Sliders        filterEngineName (one-time): the filter's engine key
//     LAC            rightPanelScrollView (one-time), histogramController
//                    (one-time), and the editor is pushed into the scroll
//                    view's trackIsObjDisplayedArr, so it must declare a
//                    writable bool displayed
//     ControlPoints  the section follows the editor's height
.pragma library

const base = "qrc:/app/res/qml/VelWidgets/dynamicFilters/"

const Sliders = base + "SlidersList.qml"
const ColorPicker = base + "ColorPicker.qml"
const DropDown = base + "DropDownList.qml"
const ControlPoints = base + "DynamicFilterControlPoints.qml"
const PointSelector = base + "PointSelectorList.qml"
const LAC = base + "LACList.qml"
const BokehSwitcher = base + "BokehSection.qml"
const ApertureType = base + "ApertureElement.qml"
const Selectors = base + "SelectorsList.qml"
const TextureSelector = base + "TextureSelector.qml"
const VaryBorder = base + "VaryBorder.qml"
const LensLayout = base + "LensLayout.qml"
const StepSliders = base + "StepSlidersList.qml"
const BlurPointSelector = base + "BlurPointSelector.qml"
const ImageSelector = base + "ImageSelector.qml"
const HSL = base + "DynamicHSL.qml"
// The grain group's model gives the drop-down editor its own content.
const Grain = base + "DropDownList.qml"
const WhiteBalance = base + "DynamicWhiteBalance.qml"
