// The preview tooltip mirrors the real controller of the film-effects
// application; an application without it has no tooltip and no warning.
// The about window's preview items fill it.
#include "PreviewFixture.h"

#include "image/PreviewTooltipController.h"

#include <testsupport/QtMessageCapture.h>

#include <QQmlComponent>
#include <QTest>

namespace previewarea_test {
namespace {

// Both fixtures of these tests run the same preview and differ in the application configuration:
// this one hands ZozuraLumo to the base and finds the tooltip controller in the QML context, while
// TamberPreview keeps the base's default and finds none. The popup is found by walking the
// window's object tree and read through its properties. With the controller, the tests call it and
// wait for the popup to follow; without it, they look for a stray popup or warning.
class FilmEffectsPreview : public PreviewFixture {
protected:
    FilmEffectsPreview() : PreviewFixture(ui::common::ApplicationConfiguration::ZozuraLumo) {}
};

TEST_F(FilmEffectsPreview, TooltipMirrorsTheControllerAndStaysOnEscapeAndClicks)
{
    auto* tooltips = qobject_cast<ui::image::PreviewTooltipController*>(contextObject("PreviewTooltipController"));
    ASSERT_NE(tooltips, nullptr);
    preview();
    QObject* popup = nullptr;
    // QML may append a generated suffix to a type's class name, so the search compares only the
    // prefix. It is repeated until the popup exists, and the pointer set by the lambda is used
    // after the wait.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (QObject* o : window()->findChildren<QObject*>())
            if (QString::fromLatin1(o->metaObject()->className()).startsWith(QLatin1String("PreviewTooltip")))
                popup = o;
        return popup != nullptr;
    }));
    EXPECT_FALSE(popup->property("visible").toBool());

    tooltips->showTooltip(QStringLiteral("Size: <b>42</b>"));
    // A Qt Quick popup reports opened only once its enter transition is over, while visible is
    // true already during it. Waiting for opened lets the geometry be read at rest.
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup->property("opened").toBool(); }));
    EXPECT_EQ(popup->property("text").toString(), QStringLiteral("Size: <b>42</b>"));
    auto* background = popup->property("background").value<QQuickItem*>();
    ASSERT_NE(background, nullptr);
    // Centred near the top of the preview, growing with its text.
    const QPointF corner = background->mapToScene({0, 0});
    // The anchor is the middle of the section, 30 below its top. The corner is the background's
    // left edge, so half the width is added: a background 120 wide starting at 340 is centred at
    // 400, the middle of a section 800 wide starting at 0.
    const QPointF top = section()->mapToScene({section()->width() / 2, 30});
    EXPECT_NEAR(corner.x() + background->width() / 2, top.x(), 1);
    EXPECT_EQ(corner.y(), top.y());
    const qreal shortWidth = popup->property("width").toReal();
    tooltips->showTooltip(QStringLiteral("Transition: 1.5 and a longer text"));
    EXPECT_GT(popup->property("width").toReal(), shortWidth);

    // Under the default close policy of a Qt Quick popup either of these would close it: Escape,
    // or a press outside, and (100, 600) lies far below a popup near the top.
    QTest::keyClick(window(), Qt::Key_Escape);
    QTest::mouseClick(window(), Qt::LeftButton, {}, {100, 600});
    EXPECT_TRUE(popup->property("visible").toBool());

    tooltips->hideTooltip();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !popup->property("visible").toBool(); }));
}

class TamberPreview : public PreviewFixture {};

TEST_F(TamberPreview, WithoutTheControllerNoTooltipExistsAndNothingWarns)
{
    ASSERT_EQ(contextObject("PreviewTooltipController"), nullptr);
    // The capture has to exist before preview(), or messages issued while the QML loads would be
    // missed.
    testsupport::QtMessageCapture log;
    preview();
    open(photo("600x400"));
    for (QObject* o : window()->findChildren<QObject*>())
        EXPECT_FALSE(QString::fromLatin1(o->metaObject()->className()).startsWith(QLatin1String("PreviewTooltip")));
    EXPECT_FALSE(log.contains(QtWarningMsg, QStringLiteral("PreviewTooltip")));
    // QML reports an undefined name as a ReferenceError, so a binding that uses the absent
    // controller unguarded shows up here even if its message does not name the tooltip.
    EXPECT_FALSE(log.contains(QtWarningMsg, QStringLiteral("ReferenceError")));
}

TEST_F(TamberPreview, AboutWindowHoldsThePreviewItemsFillingIt)
{
    QQmlComponent component(engine.get(), QUrl(QStringLiteral("qrc:/app/res/qml/aboutMain.qml")));
    WidgetsFixture::window.reset(component.create());
    auto* about = qobject_cast<QQuickWindow*>(WidgetsFixture::window.get());
    ASSERT_NE(about, nullptr) << component.errorString().toStdString();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(about));
    QQuickItem* inner = findItem(about->contentItem(), QStringLiteral("InnerPreviewSection"));
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->size(), QSizeF(about->size()));
    QQuickItem* section = findItem(inner, QStringLiteral("ImagePreviewSection"));
    ASSERT_NE(section, nullptr);
    EXPECT_FALSE(section->isVisible());
    // The section is hidden at this point, yet its zone size must already match the window.
    EXPECT_EQ(section->property("previewZoneSize").toSizeF(), QSizeF(about->size()));
}

} // namespace
} // namespace previewarea_test
