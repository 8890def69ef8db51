#pragma once

// A real correction controller that holds one editor of the tests the way
// the applications' own controllers hold theirs: the editor's engine values
// are part of its corrections, and applied corrections are handed back to
// the editor. Over a real engine without an image and a real history.

#include "ControllerServices.h"

#include <QTemporaryDir>
#include <functional>
#include <memory>

namespace editors_test {

class EditorOwner : public VelCorrectionController {
public:
    EditorOwner(const QJsonDocument& model, corrections_test::ControllerServices& services);

    Orv::Dictionary getCorrections(CorrectionsRequest& request, const QString& filterName, bool flag) override;
    void applyCorrections(Orv::Dictionary corrections, std::shared_ptr<Orv::Progress> progress,
                          bool updateEngine) override;

    std::function<Orv::Dictionary()> editorValues;
    std::function<void(const Orv::Dictionary&)> applyEditorValues;
};

// The application's services and an owner of its shipped correction model.
class OwnerFixture {
public:
    explicit OwnerFixture(corrections_test::ApplicationType type);
    ~OwnerFixture();

    // The corrections as a history step records them.
    Orv::Dictionary state();
    // The ids of the steps after the image's first row.
    QList<int> steps() const;

    corrections_test::Application application;
    corrections_test::EngineParts parts;
    std::shared_ptr<vel::plugin::logic::IGeneralProcessingEngine> engine;
    QTemporaryDir folder;
    std::unique_ptr<corrections_test::ControllerServices> services;
    std::shared_ptr<EditorOwner> owner;
};

} // namespace editors_test
