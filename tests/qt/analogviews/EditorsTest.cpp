// The film-effects editors of the right panel, clicked as a person does:
// the bokeh's aperture arrows and mode switch, the double exposure's second
// picture, the texture grid.

#include "AnalogViewsFixture.h"

#include <testsupport/Popups.h>

#include <QAbstractItemModel>
#include <QFile>
#include <QQuickItemGrabResult>
#include <QColor>
#include <QRegularExpression>
#include <QTest>
#include <cmath>
#include <filesystem>
#include <functional>

namespace analogviews_test {
namespace {

namespace fs = std::filesystem;

// Works the right panel's editors with clicks and hovers and checks each result in up to three
// places: the active filter's model, the list of undo steps and the rendered picture. A test
// brings its editor into view with reveal(), notes the step count and often the settled picture,
// acts, and then waits for the model or the item to follow. The counts are read after the setup,
// so sliders moved beforehand do not disturb them. Undo and redo are checked against the pictures
// or values noted earlier.
class EditorsTest : public AnalogViewsFixture {
protected:
    // The shown part of the panel holds the item, settled.
    QQuickItem* reveal(const QString& objectName)
    {
        // Assigned inside the polled condition, so after a timeout it may still point to an item
        // that is hidden or has no width; null means that no such item exists.
        QQuickItem* found = nullptr;
        EXPECT_TRUE(waitFor([&] { return (found = item(objectName)) && found->isVisible() && found->width() > 0; }))
            << objectName.toStdString();
        if (!found)
            return nullptr;
        // Sections that are still moving would give a position that is stale by the time of the
        // scroll.
        panelSettled();
        QQuickItem* view = scrollView();
        auto* content = view->property("contentItem").value<QQuickItem*>();
        // Mapped into the scrolled content, so it can be compared with contentY whatever the
        // present scroll position.
        const qreal top = found->mapToItem(content, QPointF(0, 0)).y();
        // With contentY 0 and a view 600 high, an item at 580 that is 30 high ends at 610, past
        // 590, so the view scrolls to 540. An item that already fits leaves the view where it is.
        if (top + found->height() > view->property("contentY").toReal() + view->height() - 10
            || top < view->property("contentY").toReal())
            scrollTo(std::max<qreal>(0, top - 40));
        // A click goes to the item's place in the window, so the item has to rest there before the
        // caller gets it.
        EXPECT_TRUE(settled(found));
        return found;
    }
    QObject* exposure() const { return contextObject("DoubleExposureController"); }
    // The first parameter of that UI type in the active filter, as its editor reads it.
    QVariant value(const char* uiType, const char* role) const
    {
        // Two levels: each row of the filter's model is a group with a UI type, and its elemsModel
        // holds the parameters. Role numbers are looked up by name in each model, as the two need
        // not share them.
        auto* model = stack->activeFilterModel();
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex group = model->index(row, 0);
            if (group.data(model->roleNames().key("uiType")).toString() != QLatin1String(uiType))
                continue;
            auto* items = group.data(model->roleNames().key("elemsModel")).value<QAbstractItemModel*>();
            return items->index(0, 0).data(items->roleNames().key(role));
        }
        // No group of that type gives an invalid QVariant, which reads as 0 through toInt() and as
        // empty through toString().
        return {};
    }
};

TEST_F(EditorsTest, TheApertureArrowsWrapAtBothEndsEachOneStepAndThePictureFollows)
{
    start(QStringLiteral("FerrikBokehEllipse"));
    QQuickItem* left = reveal(QStringLiteral("ApertureLeftButton"));
    QQuickItem* right = reveal(QStringLiteral("ApertureRightButton"));
    QQuickItem* picture = item(QStringLiteral("apertureIcon"));
    ASSERT_TRUE(left && right && picture);
    // Status 1 is Image.Ready: the provider has delivered a picture, not merely been asked for
    // one.
    EXPECT_TRUE(waitFor([&] { return picture->property("status").toInt() == 1; })) << "no aperture picture";
    // The editor follows the filter from its creation: the id has the four
    // fields (type, rotation, parameter, scale), not the three of a
    // controller that never read the filter.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^image://bokehapertureimageprovider/0;[^;]+;[^;]+;1$"),
                                   QRegularExpression::CaseInsensitiveOption)
                    .match(picture->property("source").toString())
                    .hasMatch())
        << picture->property("source").toString().toStdString();

    // The picture shows the shape once it is drawn; a shape the engine does
    // not draw (the engine stand-in has eight) leaves the last picture.
    struct Case {
        QQuickItem* arrow;
        int from;
        int to;
        bool drawn;
    };
    qsizetype made = steps().size();
    // The cases form a chain, each starting where the one before ended: 0, 1, 0, 10, 0. Reordering
    // them breaks the check of the starting value.
    for (const Case c : {Case{right, 0, 1, true}, Case{left, 1, 0, true}, Case{left, 0, 10, false},
                         Case{right, 10, 0, false}}) {
        const QString before = picture->property("source").toString();
        ASSERT_EQ(value("ApertureType", "value").toInt(), c.from);
        click(c.arrow);
        ++made;
        EXPECT_TRUE(waitFor([&] { return value("ApertureType", "value").toInt() == c.to; })) << c.from << " to " << c.to;
        EXPECT_EQ(steps().size(), made) << steps().join(" | ").toStdString();
        EXPECT_TRUE(steps().last().endsWith(QStringLiteral("Aperture"))) << steps().last().toStdString();
        // The step to 10 keeps the picture of 0. The step from 10 back to 0 then asks for the
        // picture already there, so its source does not change either, and both cases compare with
        // the source noted before the click.
        if (c.drawn)
            EXPECT_TRUE(waitFor([&] {
                // Provider names are case-blind: the engine keeps them in lower case.
                return picture->property("source").toString().toLower().startsWith(
                    QStringLiteral("image://bokehapertureimageprovider/%1;").arg(c.to));
            })) << picture->property("source").toString().toStdString();
        else
            EXPECT_EQ(picture->property("source").toString(), before);
        EXPECT_EQ(picture->property("status").toInt(), 1);
    }
    // Takes back the last click only, the one from 10 to 0.
    undo();
    EXPECT_TRUE(waitFor([&] { return value("ApertureType", "value").toInt() == 10; }));
}
TEST_F(EditorsTest, TheBokehSwitchSwapsEllipseAndTiltAsOneStepAlsoThroughUndo)
{
    start(QStringLiteral("FerrikBokehEllipse"));
    // At full strength the two blur shapes differ enough for the picture comparisons below.
    setSlider("bokehStrength", 100);
    QQuickItem* buttons = reveal(QStringLiteral("bokehSelectorButtonsWidget"));
    ASSERT_NE(buttons, nullptr);
    // The view the bokeh's loader holds: the ellipse or the tilt band.
    const auto shows = [&](const char* type) {
        // The decorator is itself a loader here, so the view is its item. While that is empty the
        // answer is false and the polling goes on.
        QQuickItem* view = decorator() ? decorator()->property("item").value<QQuickItem*>() : nullptr;
        if (!view)
            return false;
        // The wanted item may sit anywhere below the view, so all descendants are tried by class
        // name before the view itself.
        for (const QQuickItem* at : view->findChildren<QQuickItem*>(Qt::FindChildrenRecursively))
            if (QByteArray(at->metaObject()->className()).contains(type))
                return true;
        // A type extended in QML reports a generated class name, so the C++ name may only turn up
        // among the base classes.
        for (const QMetaObject* m = view->metaObject(); m; m = m->superClass())
            if (QByteArray(m->className()).contains(type))
                return true;
        return false;
    };
    ASSERT_TRUE(waitFor([&] { return shows("ElipseQuickItem"); }));
    const QImage ellipse = settledPicture();
    const qsizetype before = steps().size();

    // The mode in force once more: nothing.
    click(findItem(buttons, QStringLiteral("0Button")));
    // A step that came late would be missed by counting straight after the click.
    ASSERT_TRUE(nextFrame());
    EXPECT_EQ(steps().size(), before);

    click(findItem(buttons, QStringLiteral("1Button")));
    // Both halves are needed: the new view is there and the old one is no longer found.
    EXPECT_TRUE(waitFor([&] { return shows("BokehTiltQuickItem") && !shows("ElipseQuickItem"); }));
    ASSERT_EQ(steps().size(), before + 1) << steps().join(" | ").toStdString();
    EXPECT_NE(settledPicture(), ellipse);
    undo();
    EXPECT_TRUE(waitFor([&] { return shows("ElipseQuickItem") && !shows("BokehTiltQuickItem"); }));
    EXPECT_TRUE(showsAgain(ellipse));
    redo();
    EXPECT_TRUE(waitFor([&] { return shows("BokehTiltQuickItem"); }));
}

TEST_F(EditorsTest, AHoveredTextureCategoryShowsItsTexturesAndLeavingTheListRestoresTheChosenOne)
{
    start(QStringLiteral("FerrikTextureLightLeak"));
    QQuickItem* list = reveal(QStringLiteral("textureSelectorList"));
    ASSERT_NE(list, nullptr);
    QQuickItem* box = nullptr;
    // A std::function because the search calls itself. It follows childItems(), the visual tree,
    // and keeps the first visible combo box it meets.
    std::function<void(QQuickItem*)> look = [&](QQuickItem* at) {
        if (!box && at->inherits("QQuickComboBox") && at->isVisible())
            box = at;
        for (QQuickItem* child : at->childItems())
            look(child);
    };
    look(list);
    ASSERT_NE(box, nullptr);
    // Reads the model anew at each call, so the same helper serves the chosen list, the hovered
    // one and the restored one.
    const auto textures = [&] {
        QStringList names;
        for (const QString& name : value("TextureSelector", "texturesValue").value<std::vector<QString>>())
            names << name;
        return names;
    };
    const QStringList chosen = textures();
    const QString category = value("TextureSelector", "dropDown_value").toString();
    ASSERT_FALSE(chosen.isEmpty());
    const QImage previous = settledPicture();
    const qsizetype before = steps().size();

    QObject* popup = box->property("popup").value<QObject*>();
    click(box);
    // opened turns true only once the popup has finished opening, so the rows are not looked up
    // while it is still coming in.
    ASSERT_TRUE(waitFor([&] { return popup->property("opened").toBool(); }));
    QQuickItem* rows = item(QStringLiteral("FT_DropdownValues"));
    ASSERT_NE(rows, nullptr);
    std::vector<QQuickItem*> entries;
    // Cleared on each poll, or retries would pile up the same rows. Two rows are the least that
    // can offer a category other than the chosen one.
    ASSERT_TRUE(waitFor([&] {
        entries.clear();
        for (QQuickItem* row : rows->property("contentItem").value<QQuickItem*>()->childItems())
            if (row->objectName().startsWith(QStringLiteral("item_")) && row->isVisible())
                entries.push_back(row);
        return entries.size() >= 2;
    }));
    bool previewed = false;
    // The row of the chosen category changes nothing when hovered, so its wait runs out and the
    // loop tries the next row.
    for (QQuickItem* entry : entries) {
        hover(centreOf(entry));
        if (waitFor([&] { return textures() != chosen; }, 3000)) {
            previewed = true;
            break;
        }
    }
    EXPECT_TRUE(previewed) << "no other category showed its textures";
    // Compares two truths: after a preview the category must differ from the noted one (false ==
    // false), and without a preview it must still be the same (true == true).
    EXPECT_EQ(value("TextureSelector", "dropDown_value").toString() == category, !previewed);

    // Off the list: the chosen category comes back, no step, the same pixels.
    hover(QPointF(5, 5));
    EXPECT_TRUE(waitFor([&] { return textures() == chosen; }));
    EXPECT_EQ(value("TextureSelector", "dropDown_value").toString(), category);
    EXPECT_EQ(steps().size(), before) << steps().join(" | ").toStdString();
    EXPECT_TRUE(showsAgain(previous));
    testsupport::closeAllPopups();
}

TEST_F(EditorsTest, ASecondExposureChosenShowsInTheRenderAndIsOneStepEachWay)
{
    start(QStringLiteral("DoubleExposure"));
    setSlider("exposureOpacity", 100);
    // Taken with the opacity already raised, so that later differences come from the second
    // picture alone.
    const QImage without = settledPicture();
    // A JPEG, a TIFF named in capitals, and a text named like a picture.
    const fs::path jpeg = widgets_test::generatedPhoto(folder / "second-jpeg", "jpeg", "200x150");
    const fs::path tiff = folder / "SECOND.TIF";
    fs::copy_file(widgets_test::generatedPhoto(folder / "second-tiff", "tiff", "150x200"), tiff);
    const fs::path text = folder / "notes.jpg";
    {
        // The inner block closes the file, which writes its text out before the dialog is given
        // it.
        QFile file(QString::fromStdString(text.string()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
    }
    QObject* dialog = findItem(panel(), QStringLiteral("imageSelectorList"))
                          ->findChild<QObject*>(QStringLiteral("imageSelectorFileDialog"));
    ASSERT_NE(dialog, nullptr);
    // An ASSERT in here leaves only the lambda and the test runs on, so the callers check the
    // outcome themselves.
    const auto choose = [&](const fs::path& file) {
        QQuickItem* button = reveal(QStringLiteral("ImageSelector_Button"));
        ASSERT_NE(button, nullptr);
        click(button);
        QObject* shown = nullptr;
        // Looks for the dialog's Qt Quick implementation, the object that takes the file, and not
        // for the QML dialog that was found above.
        ASSERT_TRUE(waitFor([&] {
            for (QObject* candidate : window()->findChildren<QObject*>())
                if (candidate->inherits("QQuickFileDialogImpl") && candidate->property("visible").toBool())
                    shown = candidate;
            return shown != nullptr;
        })) << "no file dialog";
        const QUrl url = QUrl::fromLocalFile(QString::fromStdString(file.string()));
        shown->setProperty("currentFolder", QUrl::fromLocalFile(QString::fromStdString(file.parent_path().string())));
        shown->setProperty("selectedFile", url);
        // Accepting by name does what the dialog's own button would, without having to find and
        // click that button.
        ASSERT_TRUE(QMetaObject::invokeMethod(shown, "accept"));
        // Both objects must be closed, or the next call could pick up this dialog as the one
        // shown.
        ASSERT_TRUE(waitFor([&] { return !shown->property("visible").toBool() && !dialog->property("visible").toBool(); }));
        ASSERT_TRUE(nextFrame());
    };

    // The refused file: a notice, nothing changed, no step.
    const qsizetype before = steps().size();
    choose(text);
    ASSERT_TRUE(waitFor([&] { return testsupport::shownPopup() != nullptr; }));
    EXPECT_EQ(testsupport::shownPopup()->title(), QStringLiteral("Unable to open image"));
    testsupport::closeAllPopups();
    EXPECT_FALSE(exposure()->property("isSecondExposureSelected").toBool());
    EXPECT_EQ(steps().size(), before);

    // Each pass has to begin and end without a second exposure, because the same button opens the
    // dialog when there is none and removes the picture when there is one. The closing redos leave
    // the second step, the removal, in force.
    for (const fs::path& file : {jpeg, tiff}) {
        SCOPED_TRACE(file.filename().string());
        const qsizetype made = steps().size();
        const QImage previous = settledPicture();
        choose(file);
        ASSERT_TRUE(waitFor([&] { return exposure()->property("isSecondExposureSelected").toBool(); }));
        EXPECT_EQ(exposure()->property("secondExposureUrl").toUrl(),
                  QUrl::fromLocalFile(QString::fromStdString(file.string())));
        const QImage with = settledPicture();
        EXPECT_NE(with, previous) << "the second exposure is not in the render";
        ASSERT_EQ(steps().size(), made + 1) << steps().join(" | ").toStdString();
        EXPECT_EQ(item(QStringLiteral("ImageSelector_Thumbnail"))->property("source").toUrl(),
                  QUrl::fromLocalFile(QString::fromStdString(file.string())));

        // A click removes it, as one step; undo and redo both ways.
        click(reveal(QStringLiteral("ImageSelector_Button")));
        ASSERT_TRUE(waitFor([&] { return !exposure()->property("isSecondExposureSelected").toBool(); }));
        const QImage removed = settledPicture();
        EXPECT_NE(removed, with);
        // Compared with the picture from before any choice, so the second pass also shows that the
        // first file left nothing behind.
        EXPECT_EQ(differenceAt(removed, without, {0.5, 0.5}, 40), 0) << "the second exposure is still drawn";
        EXPECT_EQ(steps().size(), made + 2);
        // Undo and redo both ways: the file comes back into the render and goes again.
        const auto drawn = [&](const QImage& p) { return differenceAt(p, removed, {0.5, 0.5}, 40) > 0; };
        undo();
        EXPECT_TRUE(waitFor([&] { return exposure()->property("isSecondExposureSelected").toBool(); }));
        waitForPicture(drawn);
        // The second undo takes back the choice itself, which returns to the state from before
        // this pass.
        undo();
        EXPECT_TRUE(waitFor([&] { return !exposure()->property("isSecondExposureSelected").toBool(); }));
        EXPECT_TRUE(showsAgain(previous));
        redo();
        EXPECT_EQ(exposure()->property("secondExposureUrl").toUrl(), QUrl::fromLocalFile(QString::fromStdString(file.string())));
        waitForPicture(drawn);
        redo();
        EXPECT_TRUE(waitFor([&] { return !exposure()->property("isSecondExposureSelected").toBool(); }));
        EXPECT_TRUE(showsAgain(removed));
    }
}

TEST_F(EditorsTest, TheTextureGridHasThreeColumnsAndATapOnAnotherTextureIsOneStep)
{
    start(QStringLiteral("FerrikTextureLightLeak"));
    QQuickItem* list = reveal(QStringLiteral("textureSelectorList"));
    ASSERT_NE(list, nullptr);
    QQuickItem* grid = findItem(list, QStringLiteral("texturesGrid"));
    ASSERT_NE(grid, nullptr);
    EXPECT_NEAR(grid->width(), list->width() * 0.7, 0.5);
    // The width is checked first because the cell, and through it the height below, is derived
    // from it.
    EXPECT_NEAR(grid->property("cellWidth").toReal(), grid->width() / 3, 0.5);
    QStringList names;
    for (const QString& name : value("TextureSelector", "texturesValue").value<std::vector<QString>>())
        names << name;
    ASSERT_GE(names.size(), 2);
    // Four textures need two rows: 4 / 3.0 rounds up to 2, while a whole-number division would
    // already have cut it to 1.
    EXPECT_NEAR(grid->height(), std::ceil(names.size() / 3.0) * grid->property("cellWidth").toReal(), 0.5);

    const auto cell = [&](const QString& name) {
        // Cells are named after their texture without spaces and punctuation: "Leak 2-b" is looked
        // up as "Leak2b". Underscores stay.
        return findItem(grid, QString(name).remove(QRegularExpression(QStringLiteral("[\\s\\W]"))));
    };
    const auto framed = [&](const QString& name) {
        // A cell that is not there counts as unframed, so a wait for the frame simply polls again.
        QQuickItem* c = cell(name);
        return c && c->property("border").value<QObject*>()->property("color").value<QColor>() == QColor("#E0A11A");
    };
    const QString selected = value("TextureSelector", "dropDown_value").toString();
    QString first;
    for (const QString& name : names)
        if (framed(name))
            first = name;
    ASSERT_FALSE(first.isEmpty()) << "no texture framed";
    // Takes the second name if the framed one is first in the list, otherwise the first. The size
    // check above keeps index 1 valid.
    const QString other = names.at(names.indexOf(first) == 0 ? 1 : 0);

    // The chosen texture once more: nothing changes, no step.
    const qsizetype before = steps().size();
    click(cell(first));
    ASSERT_TRUE(nextFrame());
    EXPECT_EQ(steps().size(), before) << steps().join(" | ").toStdString();

    // Another one: framed, one step, in the render; undo gives the pixels back.
    const QImage previous = settledPicture();
    click(cell(other));
    // The frame has to move: the old cell loses it as the new one gains it.
    EXPECT_TRUE(waitFor([&] { return framed(other) && !framed(first); }));
    ASSERT_EQ(steps().size(), before + 1) << steps().join(" | ").toStdString();
    EXPECT_TRUE(steps().last().contains(other)) << steps().last().toStdString();
    EXPECT_NE(settledPicture(), previous);
    undo();
    EXPECT_TRUE(waitFor([&] { return framed(first); }));
    EXPECT_TRUE(showsAgain(previous));
    // Choosing a texture and undoing it both stay within the category, so the dropdown still reads
    // as it did at the start.
    EXPECT_EQ(value("TextureSelector", "dropDown_value").toString(), selected);
}

} // namespace
} // namespace analogviews_test
