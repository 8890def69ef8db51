#pragma once

// Typing into a popup of the queue as its user does.

#include <testsupport/QuickItems.h>

#include <QGuiApplication>
#include <QQuickWindow>
#include <QString>
#include <QTest>
#include <gtest/gtest.h>

namespace previewarea_test {

// The popup's name field takes the text: the field, not the content,
// decides whether the popup's first button takes it.
inline void typeIntoPopupField(const QString& text)
{
    QQuickItem* field = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (QWindow* w : QGuiApplication::topLevelWindows())
            if (auto* quick = qobject_cast<QQuickWindow*>(w); quick && quick->isVisible())
                if ((field = testsupport::findItem(quick->contentItem(), QStringLiteral("popupTextField"))))
                    return true;
        return false;
    }));
    field->setProperty("text", text);
}

} // namespace previewarea_test
