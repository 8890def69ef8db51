#pragma once

// One decoration item in a real QML scene over its controller (published
// to the document as "Decoration"), and the pointer on it.

#include "DecorationFixture.h"
#include "QmlScene.h"

#include "decoration/DecorationQmlTypes.h"

#include <QTest>
#include <cmath>
#include <initializer_list>
#include <memory>

namespace decorations_test {

// A scene of one item over the decoration's controller, and drags on it.
template <typename Controller, typename Item>
class ItemScene : public Decoration<Controller> {
protected:
    void load(const char* engineKey, const QByteArray& document)
    {
        this->activate(engineKey);
        ui::filter::decoration::registerDecorationQmlTypes();
        scene = std::make_unique<qmlitems_test::QmlScene>(document,
                                           std::vector<std::pair<QString, QObject*>>{{"Decoration", &this->decoration}});
        EXPECT_TRUE(scene->ok()) << scene->errors().toStdString();
        item = qobject_cast<Item*>(scene->item("decoration"));
        if (!item)
            return;
        // The centre on a whole pixel, where the pointer's positions are.
        const QPointF shift = item->centerPosition();
        item->setProperty("imageShift", QPointF(std::round(shift.x()) - shift.x(), std::round(shift.y()) - shift.y()));
        c = item->centerPosition();
    }
    QPoint at(QPointF offset) const { return scene->at(item, c + offset); }
    void drag(std::initializer_list<QPointF> path)
    {
        QTest::mousePress(&scene->window(), Qt::LeftButton, {}, at(*path.begin()));
        for (auto point = path.begin() + 1; point != path.end(); ++point)
            QTest::mouseMove(&scene->window(), at(*point));
        QTest::mouseRelease(&scene->window(), Qt::LeftButton, {}, at(*(path.end() - 1)));
    }
    Qt::CursorShape cursorOver(QPointF offset)
    {
        // The first move into the window only enters it.
        QTest::mouseMove(&scene->window(), at(offset + QPointF(0, 1)));
        QTest::mouseMove(&scene->window(), at(offset));
        return item->cursor().shape();
    }

    std::unique_ptr<qmlitems_test::QmlScene> scene;
    Item* item = nullptr;
    QPointF c;
};

} // namespace decorations_test
