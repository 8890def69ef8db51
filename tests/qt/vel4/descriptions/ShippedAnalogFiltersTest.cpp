// What the analog effects' decorations and editors find in the shipped
// filters of the analog-effects application, by name and by position.
#include "ShippedDatabase.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

// Reads each scheme from its JSON text and files it under its engine key, so a second row with the
// same key replaces the first. Text that does not parse becomes an empty object: the key is still
// found, but the checks on its items fail.
std::map<QString, QJsonObject> analogSchemes()
{
    std::map<QString, QJsonObject> schemes;
    for (const QVariantList& row : descriptions_test::shippedRows("SELECT engineKey, scheme FROM DynamicFilters WHERE applicationId = 3"))
        schemes[row[0].toString()] = QJsonDocument::fromJson(row[1].toByteArray()).object();
    return schemes;
}

// The engine keys of a scheme's items.
std::set<QString> keysOf(const QJsonObject& scheme)
{
    // One item can give several keys: a point with nameX "centerX" and nameY "centerY" adds both.
    // The set drops repeats, and a member that is missing or not a string is skipped.
    std::set<QString> keys;
    for (const QJsonValue section : scheme.value("items").toArray())
        for (const QJsonValue item : section.toObject().value("parameters").toArray())
            for (const char* member : {"name", "modelName", "nameX", "nameY"})
                if (item.toObject().value(member).isString())
                    keys.insert(item.toObject().value(member).toString());
    return keys;
}

// An empty parameter list gives an undefined value and so an empty object, which makes the
// caller's comparison fail on an empty name instead of crashing.
QJsonObject firstItem(const QJsonObject& section)
{
    return section.value("parameters").toArray().first().toObject();
}

TEST(ShippedAnalogFilters, HoldWhatTheirDecorationsAndEditorsRead)
{
    const std::map<QString, QJsonObject> schemes = analogSchemes();
    ASSERT_TRUE(schemes.count("FerrikGlobalAdjustments")) << "the default filter of the unique-filter mode";
    // The keys are written out as literals, so renaming one in a scheme fails here. Of the
    // numbered series just some members stand in for the rest, such as angle0 and angle7.
    const struct {
        const char* filter;
        std::vector<const char*> keys;
    } named[] = {
        {"FerrikBokehEllipse",
         {"BokehSwitcher", "centerX", "centerY", "innerRadiusX", "innerRadiusY", "outerRadiusFactor", "alpha",
          "lowerRadiusPositive", "lowerRadiusNegative", "upperRadiusPositive", "upperRadiusNegative", "apertureType",
          "apertureRotation", "apertureParameter"}},
        {"MultiDirectionalBlur", {"centerX0", "centerY0", "angle0", "length0", "angle7", "length7", "centerX7", "centerY7",
                                  "onoff1", "onoff7", "innerRadiusX", "outerRadiusFactor", "alpha"}},
        {"FerrikMotionBlurZoomRotate", {"centerX", "centerY", "protectCenter", "zoomStrength", "rotateStrength"}},
        {"DoubleExposure", {"centerX", "centerY", "posX", "posY", "scaleFactor", "angle", "protectCenter", "zoomStrength",
                            "rotateStrength"}},
        {"FerrikLensVignette", {"vignetteCenterX", "vignetteCenterY", "vigSize", "vigShape"}},
        {"FerrikTextureLightLeak", {"posXLightLeak", "posYLightLeak"}},
        {"FerrikTextureDirt", {"posXScratch", "posYScratch"}},
        {"Multilens", {"lensLayout", "posX0_0", "posY2_1", "posX3_4", "scaleFactor3_4", "angle0_0"}},
        {"FilmType", {"filmTypePresets", "GrainType"}},
    };
    for (const auto& n : named) {
        // Must stop the test when the filter is absent, because schemes.at() below throws for an
        // unknown key.
        ASSERT_TRUE(schemes.count(n.filter)) << n.filter;
        const std::set<QString> keys = keysOf(schemes.at(n.filter));
        for (const char* key : n.keys)
            EXPECT_TRUE(keys.count(key)) << n.filter << " lacks " << key;
    }

    // The aperture picture reads the bokeh's sections 2, 3 and 4.
    const QJsonArray bokeh = schemes.at("FerrikBokehEllipse").value("items").toArray();
    // Positions count from 0, so these are the third to fifth sections. The first one keeps its
    // key under modelName, the other two under name.
    EXPECT_EQ(firstItem(bokeh[2].toObject()).value("modelName").toString(), "apertureType");
    EXPECT_EQ(firstItem(bokeh[3].toObject()).value("name").toString(), "apertureRotation");
    EXPECT_EQ(firstItem(bokeh[4].toObject()).value("name").toString(), "apertureParameter");

    // The g-th point section is cell g of the layouts in order.
    std::vector<QString> cells;
    // Order matters here, not just presence. The number after the underscore grows last: two
    // groups of three cells, then three of four, 18 in all. Cell 9, for example, must be posX3_2.
    for (const QJsonValue section : schemes.at("Multilens").value("items").toArray())
        if (section.toObject().value("uiType").toString() == "PointSelector")
            cells.push_back(firstItem(section.toObject()).value("nameX").toString());
    const std::vector<QString> expected{"posX0_0", "posX1_0", "posX2_0", "posX0_1", "posX1_1", "posX2_1",
                                        "posX0_2", "posX1_2", "posX2_2", "posX3_2", "posX0_3", "posX1_3",
                                        "posX2_3", "posX3_3", "posX0_4", "posX1_4", "posX2_4", "posX3_4"};
    EXPECT_EQ(cells, expected);

    // The second exposure is the first item of the one image selector.
    int selectors = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (const QJsonValue section : schemes.at("DoubleExposure").value("items").toArray())
        selectors += section.toObject().value("uiType").toString() == "ImageSelector";
    EXPECT_EQ(selectors, 1);
}

} // namespace
