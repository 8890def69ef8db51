// Presets on a generated photograph: a shipped preset applied, undone,
// applied again, saved as a new preset and applied from the list renders the
// same each time; appending a preset's dynamic filters keeps to the limit of
// the stack.
#include "PresetsControllerFixture.h"

#include "ValueToJson.h"

namespace presets_test {
namespace {

class PresetEndToEnd : public PresetsControllerFixture {
protected:
    explicit PresetEndToEnd(ApplicationType type = ApplicationType::HDRLumo) : PresetsControllerFixture(type) {}

    // The preset takes effect only once the popup is answered with 0. A failed ASSERT here leaves
    // this helper alone and the calling test runs on.
    void apply(const QString& name)
    {
        presets->applyPreset(name);
        ASSERT_NE(testsupport::shownPopup(), nullptr) << name.toStdString();
        testsupport::answerPopup(0);
    }
    // The check is an EXPECT because ASSERT macros need a function that returns void.
    std::vector<std::uint8_t> render()
    {
        std::vector<std::uint8_t> pixels = app.renderPreview(*correction);
        EXPECT_FALSE(pixels.empty());
        return pixels;
    }
};

TEST_F(PresetEndToEnd, AppliedUndoneReappliedAndSavedPresetsRenderAlike)
{
    ASSERT_TRUE(app.openPhoto(240, 160));
    const auto original = render();
    apply(QStringLiteral("Vivid"));
    const auto vivid = render();
    EXPECT_NE(vivid, original) << "the preset changes the photograph";

    // A single undo has to bring the original back, so applying a preset must be one history step
    // however many values it sets.
    history()->undo();
    EXPECT_EQ(render(), original);
    apply(QStringLiteral("Vivid"));
    EXPECT_EQ(render(), vivid);

    // Saved while Vivid is in effect, so the new preset takes over that look. The undo that
    // follows must still reach the original, which means that saving may not put a step of its own
    // on top of the apply.
    presets->savePreset(QStringLiteral("My Vivid"), true, {});
    ASSERT_TRUE(model().findRow(QStringLiteral("My Vivid")));
    history()->undo();
    EXPECT_EQ(render(), original);
    apply(QStringLiteral("My Vivid"));
    EXPECT_EQ(render(), vivid);
}

// Every whole-correction preset that ships with the applications whose
// presets set their correction model's own values changes the photograph.
class ShippedPresets : public PresetEndToEnd, public ::testing::WithParamInterface<ApplicationType> {
protected:
    // GetParam is static, so it can be read here although the WithParamInterface base is
    // constructed after PresetEndToEnd.
    ShippedPresets() : PresetEndToEnd(GetParam()) {}
};

TEST_P(ShippedPresets, EachChangesTheRender)
{
    ASSERT_TRUE(app.openPhoto(240, 160));
    const auto original = render();
    // The names are copied out first, so the loop that applies presets does not depend on the
    // model's rows staying as they are.
    std::vector<QString> names;
    for (int row = 0; row < model().rowCount(); ++row)
        if (model().presetAt(row).type == ui::preset::Preset::DEFAULT)
            names.push_back(model().presetAt(row).name);
    ASSERT_FALSE(names.empty());
    for (const QString& name : names) {
        apply(name);
        // Compared inside EXPECT_TRUE so that a failure prints the preset's name and not the
        // pixels of two images.
        EXPECT_TRUE(render() != original) << name.toStdString() << " leaves the photograph as it was";
        // Back to the original before the next preset, or each render would show the sum of all
        // presets so far.
        history()->undo();
    }
}

INSTANTIATE_TEST_SUITE_P(Applications, ShippedPresets,
                         ::testing::Values(ApplicationType::Tamber, ApplicationType::DuvuroLumo,
                                           ApplicationType::HDRLumo));

class PresetAppend : public PresetsControllerFixture {
protected:
    // The tests need an application whose correction has a dynamic filter key; the first assertion
    // of the test below checks that this one does.
    PresetAppend() : PresetsControllerFixture(ApplicationType::ColorLumo) {}

    // A preset of this application with that many dynamic filters.
    void addPreset(const QString& name, int filters)
    {
        // The plugin name set to true stands beside the filter list, and the list starts as an
        // empty array so that zero filters still give an array. Each filter gets its own Index,
        // which keeps the entries distinct.
        nlohmann::json corrections = {{correction->getPluginName(), true}};
        corrections[correction->getDynamicFilterKey()] = nlohmann::json::array();
        for (int i = 0; i < filters; ++i)
            corrections[correction->getDynamicFilterKey()].push_back({{"Index", i}});
        presets->addImportedPreset(vel::valueFromJsonNode(corrections).AsDictionary(), name);
        ASSERT_TRUE(model().findRow(name));
    }
};

TEST_F(PresetAppend, AnAppendBeyondTheStackLimitIsRefused)
{
    ASSERT_FALSE(correction->getDynamicFilterKey().empty());
    const Orv::ValueArray inStack =
        correction->getCurrentCorrections().GetValueForKey(correction->getDynamicFilterKey()).AsValueArray();
    // With 3 filters in the stack there is room for 12: "Full" brings 13 and would make 16, one
    // too many, while "Fits" brings 12 and lands exactly on the limit of 15. The count is cast
    // because room is a signed number.
    const int room = 15 - static_cast<int>(inStack.Count());
    addPreset(QStringLiteral("Full"), room + 1);
    addPreset(QStringLiteral("Fits"), room);

    // The second argument chooses between appending to the stack (true) and replacing it (false).
    presets->applyPreset(QStringLiteral("Full"), true);
    auto* popup = testsupport::shownPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->subject(), "You have reached max number of filters") << "the stack's own warning";
    testsupport::answerPopup(0);
    // The refusal ends the call: answering the warning must not lead on to the question whether to
    // apply.
    EXPECT_EQ(testsupport::shownPopup(), nullptr) << "and no apply popup";

    // The same preset that was refused a moment ago gets as far as the apply popup, since the
    // limit is checked for appending only.
    presets->applyPreset(QStringLiteral("Full"), false);
    popup = testsupport::shownPopup();
    ASSERT_NE(popup, nullptr) << "replacing is not limited";
    EXPECT_EQ(popup->settingsKey(), "showApplyPresetPopup");
    testsupport::answerPopup(1);

    // Emptied so that front() below is the first state applied by the append and nothing from the
    // calls before.
    correction->applied.clear();
    presets->applyPreset(QStringLiteral("Fits"), true);
    popup = testsupport::shownPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->settingsKey(), "showApplyPresetPopup");
    testsupport::answerPopup(0);
    ASSERT_FALSE(correction->applied.empty());
    // The sum shows that the old filters stayed: 3 in the stack and 12 from the preset must give
    // 15, where a replacement would give 12.
    EXPECT_EQ(correction->applied.front().GetValueForKey(correction->getDynamicFilterKey()).AsValueArray().Count(),
              inStack.Count() + room)
        << "the preset's filters join the stack";
}

} // namespace
} // namespace presets_test
