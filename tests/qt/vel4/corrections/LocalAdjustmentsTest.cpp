// The local adjustments in the corrections: which versions each request
// writes, which version a stored dictionary selects, and how the two
// controllers of local adjustments are made, told and shown.
#include "ApplicationFixture.h"
#include "FakeLocalAdjustments.h"

#include "settings/PropertyControllers.h"

#include <testsupport/QtMessageCapture.h>

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace corrections_test {
namespace {

using LaType = VelCorrectionController::LocalAdjustmentsType;

// Holds a Quell controller whose two kinds of local adjustments are fakes. One classic adjustment
// and two advanced ones are added, so the counts alone tell the lists apart. The initialisers of
// fixture and factory run before the constructor's body, which needs both to make the controller;
// the factory's pointers are filled by that call.
class LocalAdjustments : public ::testing::Test {
protected:
    LocalAdjustments()
    {
        controller = fixture.services->makeController(shippedCorrectionModel(fixture.application), factory);
        factory->classic->add("1");
        factory->advancedOne->add("1001");
        factory->advancedOne->add("1002");
    }
    // Builds the request from raw numbers so that each combination of mode and display can be
    // spelled out in a table.
    Orv::Dictionary corrections(std::int32_t mode, std::int32_t forDisplay)
    {
        CorrectionsRequest request{mode, forDisplay};
        return controller->getCorrections(request, QString(), false);
    }
    // Goes through the setting's own controller, the same setting that decides how an ambiguous
    // stored dictionary is read.
    void setToggleVisible(bool visible) { fixture.services->settings->uMaskController()->setCurrentValue(visible); }

    ApplicationFixture fixture{applicationOf(ApplicationType::Quell)};
    std::shared_ptr<FakeLocalAdjustmentsFactory> factory = std::make_shared<FakeLocalAdjustmentsFactory>();
    std::shared_ptr<VelCorrectionController> controller;
};

TEST_F(LocalAdjustments, TheTwoControllersAreMadeFromTheModelAndKnowTheirOwner)
{
    ASSERT_TRUE(factory->classic && factory->advancedOne);
    EXPECT_EQ(factory->classic->supportedTypes,
              (QVariantList{"PositivePoint", "NeutralPoint", "PositiveLine", "NeutralLine"}));
    EXPECT_EQ(factory->advancedOne->supportedTypes,
              (QVariantList{"EllipticalPoint", "AxialLine", "PositivePolygon", "LuminosityMask"}));
    EXPECT_TRUE(factory->neutralAdding);
    EXPECT_EQ(factory->parameterCount, 10u);
    // The fakes hold the owner weakly, so lock() also shows that it is still alive.
    EXPECT_EQ(factory->classic->owner.lock(), controller);
    EXPECT_EQ(factory->advancedOne->owner.lock(), controller);
    // Without the setting the new kind is active.
    EXPECT_EQ(controller->getLaType(), VelCorrectionController::New);
    EXPECT_EQ(controller->localAdjustmentsController(), factory->advancedOne.get());
}

// Mode 0 writes no local adjustments, mode 1 only those of the active kind, and mode 2 both. The
// version names the active kind, not what was written: with mode 2 and the old kind active both
// lists are there, yet the version is "V1".
TEST_F(LocalAdjustments, EachRequestWritesItsVersions)
{
    struct Case {
        std::int32_t mode, forDisplay;
        LaType active;
        bool classic, advanced;
        const char* version; // "" for none
        bool inked;
    };
    const Case cases[] = {
        {0, 0, VelCorrectionController::New, false, false, "", false},
        {1, 0, VelCorrectionController::New, false, true, "V2", false},
        {1, 0, VelCorrectionController::Old, true, false, "V1", false},
        {2, 1, VelCorrectionController::New, true, true, "V2", true},
        {2, 1, VelCorrectionController::Old, true, true, "V1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.mode << "/" << c.forDisplay << " " << c.active);
        // Switches at once. setLaType() would open a popup and wait for its answer.
        controller->setLaTypeImpl(c.active);
        const Orv::Dictionary written = corrections(c.mode, c.forDisplay);
        EXPECT_EQ(written.GetValueForKey("LocalParameters").IsValid(), c.classic);
        EXPECT_EQ(written.GetValueForKey("LocalParametersV2").IsValid(), c.advanced);
        if (c.advanced)
            EXPECT_EQ(written.GetValueForKey("LocalParametersV2").AsValueArray().Count(), 2u);
        EXPECT_EQ(written.GetValueForKey("LocalParamsAPIVersion").AsString(), c.version);
        // Both controllers' states whenever local adjustments are written; without inking for results.
        const Orv::Dictionary ui = written.GetValueForKey("UIParams").AsDictionary();
        for (const char* key : {"LAv1", "LAv2"}) {
            EXPECT_EQ(ui.GetValueForKey(key).IsValid(), c.mode != 0) << key;
            if (c.mode != 0)
                EXPECT_EQ(ui.GetValueForKey(key).AsDictionary().GetValueForKey("withoutInking").AsBool(),
                          c.forDisplay == 0);
        }
        // A render carries the active controller's display-only state.
        EXPECT_EQ(written.GetValueForKey("RasterizationMaskArray").IsValid(), c.inked);
        if (c.inked) {
            const Orv::Dictionary state =
                written.GetValueForKey("RasterizationMaskArray").AsValueArray().GetValueAtIndex(0).AsDictionary();
            // The inked state must be the active kind's. With the old kind active it equals
            // "LAv1", otherwise "LAv2".
            EXPECT_EQ(state, ui.GetValueForKey(c.active == VelCorrectionController::Old ? "LAv1" : "LAv2").AsDictionary());
        }
    }
}

// A stored "V1" selects the old kind if the toggle is shown or there is at least one classic
// adjustment; an unknown version such as "V7" selects the new kind even with two classic ones.
// Without a version, classic adjustments select the old kind and a lone advanced list the new one.
// With neither list, a hidden toggle selects the new kind and a shown one leaves the current kind
// as it is.
TEST_F(LocalAdjustments, AStoredDictionarySelectsItsVersion)
{
    struct Case {
        const char* name;
        std::optional<std::string> version;
        int classicCount;        // -1: no "LocalParameters"
        bool advancedPresent;
        bool toggleVisible;
        LaType before, after;
    };
    using V = VelCorrectionController;
    // In all rows but the last the kind before differs from the one expected, so a dictionary that
    // was ignored would fail. The last row is the one where nothing may change.
    const Case cases[] = {
        {"V1 with the toggle shown", "V1", 0, true, true, V::New, V::Old},
        {"V1 without the toggle, no classic ones", "V1", 0, true, false, V::Old, V::New},
        {"V1 without the toggle, classic ones", "V1", 1, false, false, V::New, V::Old},
        {"another version", "V7", 2, false, true, V::Old, V::New},
        {"no version, classic ones", std::nullopt, 2, false, true, V::New, V::Old},
        {"no version, only new ones", std::nullopt, -1, true, true, V::Old, V::New},
        {"no version, none, toggle hidden", std::nullopt, -1, false, false, V::Old, V::New},
        {"no version, none, toggle shown", std::nullopt, -1, false, true, V::Old, V::Old},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setToggleVisible(c.toggleVisible);
        controller->setLaTypeImpl(c.before);
        Orv::Dictionary stored;
        if (c.version)
            stored.SetValueForKey("LocalParamsAPIVersion", Orv::Value(*c.version));
        // A count of 0 writes an empty list, while -1 leaves the key out. The two are different
        // inputs: the key can be present without any classic adjustment to show.
        if (c.classicCount >= 0) {
            Orv::ValueArray classic;
            for (int i = 0; i < c.classicCount; ++i)
                classic.Append(Orv::Value(Orv::Dictionary()));
            stored.SetValueForKey("LocalParameters", Orv::Value(classic));
        }
        if (c.advancedPresent)
            stored.SetValueForKey("LocalParametersV2", Orv::Value(Orv::ValueArray()));
        // Created after the starting kind is set, so only a change made by applyCorrections() is
        // counted.
        QSignalSpy changes(controller.get(), &VelCorrectionController::laTypeChanged);
        controller->applyCorrections(stored, nullptr, false);
        EXPECT_EQ(controller->getLaType(), c.after);
        EXPECT_EQ(changes.count(), c.before == c.after ? 0 : 1);
        // Only the adjustments of the active kind are shown.
        EXPECT_EQ(factory->classic->visible, c.after == V::Old);
        EXPECT_EQ(factory->advancedOne->visible, c.after == V::New);
    }
}

TEST_F(LocalAdjustments, StoredAdjustmentsAndTheirStateReachTheirControllers)
{
    // "LAv2" carries a state under its own key, while "Names" lies directly in "UIParams", the
    // older form without a key for the kind. There is no "LAv1", so the classic controller could
    // only get its state from that older form.
    Orv::Dictionary classicState, ownState, uiParams;
    classicState.SetValueForKey("Names", Orv::Value("classic"));
    ownState.SetValueForKey("Names", Orv::Value("own"));
    uiParams.SetValueForKey("LAv2", Orv::Value(ownState));
    uiParams.SetValueForKey("Names", Orv::Value("older form"));
    Orv::ValueArray two;
    two.Append(Orv::Value(Orv::Dictionary()));
    two.Append(Orv::Value(Orv::Dictionary()));
    Orv::Dictionary stored;
    // Makes the new kind active although classic adjustments are stored too, which is what the
    // checks on the classic state and the forced mask depend on.
    stored.SetValueForKey("LocalParamsAPIVersion", Orv::Value("V2"));
    stored.SetValueForKey("LocalParameters", Orv::Value(two));
    stored.SetValueForKey("LocalParametersV2", Orv::Value(two));
    stored.SetValueForKey("UIParams", Orv::Value(uiParams));
    stored.SetValueForKey("LocalParametersActive", Orv::Value(false));
    QSignalSpy force(controller.get(), &VelCorrectionController::forceShowUMaskChanged);
    QSignalSpy enabled(controller.get(), &VelCorrectionController::localParametersEnabledChanged);
    controller->applyCorrections(stored, nullptr, false);
    EXPECT_EQ(factory->classic->adjustments.Count(), 2u);
    // Equality with the stored state shows that only the part under "LAv2" was passed on, not the
    // whole of "UIParams".
    EXPECT_EQ(factory->advancedOne->state, ownState);
    // The classic kind is not active: the older form's state in "UIParams" is not its own.
    EXPECT_TRUE(factory->classic->state.Empty());
    EXPECT_FALSE(controller->localParametersEnabled());
    EXPECT_EQ(enabled.count(), 1);
    // Classic adjustments present: their mask is shown whatever the setting.
    EXPECT_TRUE(controller->forceShowUMask());
    EXPECT_EQ(force.count(), 1);

    // Neither array: both controllers are emptied; no "LocalParametersActive" means on.
    const int resets = factory->classic->resets;
    controller->applyCorrections(Orv::Dictionary(), nullptr, false);
    EXPECT_EQ(factory->classic->resets, resets + 1);
    EXPECT_EQ(factory->advancedOne->adjustments.Count(), 0u);
    EXPECT_TRUE(controller->localParametersEnabled());
    EXPECT_FALSE(controller->forceShowUMask());

    testsupport::QtMessageCapture messages;
    Orv::Dictionary broken;
    // Text where a list is expected: the key is present but cannot be converted, which is reported
    // as a debug message and does not stop the call.
    broken.SetValueForKey("LocalParametersV2", Orv::Value("not a list"));
    controller->applyCorrections(broken, nullptr, false);
    EXPECT_TRUE(messages.contains(QtDebugMsg, "LocalParametersV2 key is present, but it can not be converted to ValueArray"));
}

} // namespace
} // namespace corrections_test
