#pragma once

#include "../uiservices/TestEnvironment.h"
#include "DbFixture.h"

#include <categories/Controller.h>
#include <common/ApplicationConfiguration.h>
#include <notification/Controller.h>
#include <settings/Settings.h>
#include <testsupport/Popups.h>

#include <QCoreApplication>
#include <QMap>
#include <QPair>
#include <QSettings>
#include <QTranslator>
#include <memory>

namespace presets_test {

constexpr common::db::ApplicationType kHdr = common::db::ApplicationType::HDRLumo;

// Translates the texts it is given while it lives; remembers every text it was asked for.
class MapTranslator : public QTranslator {
public:
    explicit MapTranslator(QMap<QPair<QByteArray, QByteArray>, QString> texts) : m_texts(std::move(texts))
    {
        QCoreApplication::installTranslator(this);
    }
    ~MapTranslator() override { QCoreApplication::removeTranslator(this); }
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        asked.append(QByteArray(source));
        return m_texts.value({QByteArray(context), QByteArray(source)});
    }
    bool isEmpty() const override { return false; }

    mutable QByteArrayList asked;

private:
    QMap<QPair<QByteArray, QByteArray>, QString> m_texts;
};

// The real database with the shipped categories of the HDR application and
// one of the user's own ("Mine"), the settings of the application and the
// notification bar.
class CategoriesFixture : public dbtest::DbFixture {
protected:
    void SetUp() override
    {
        DbFixture::SetUp();
        mine = controller().createCategory(kHdr, QStringLiteral("Mine"), false).value().id;
    }
    void TearDown() override { testsupport::closeAllPopups(); }

    // A controller whose first load has finished.
    std::unique_ptr<ui::categories::Controller> makeCategories(common::db::ApplicationType type = kHdr)
    {
        auto categories = std::make_unique<ui::categories::Controller>(controller(), type, settings, &notifications);
        EXPECT_TRUE(dbtest::waitUntil([&] { return categories->isLoaded(); }));
        return categories;
    }
    int idOf(const QString& name) { return controller().categoryId(kHdr, name).value_or(-1); }
    // Returns once the database has run everything asked of it so far.
    void settle() { controller().presetNames(kHdr, false); }
    // The first column of the first row the statement reads, once the database has settled.
    QVariant stored(const QString& sql)
    {
        settle();
        dbtest::Peek peek(userFile());
        return peek.scalar(sql);
    }
    std::string notification() const { return notifications.model().message().toStdString(); }

    int mine = -1;
    std::unique_ptr<QSettings> store = uiservices_test::freshStore();
    ui::settings::Settings settings{*store, ui::common::ApplicationConfiguration::instance().appFullName()};
    ui::notification::Controller notifications;
};

} // namespace presets_test
