#pragma once

#include "dynamicFilters/IParametersModelHolder.h"
#include "dynamicFilters/ParameterInfo.h"

#include <QAbstractListModel>
#include <QJsonObject>
#include <functional>
#include <memory>
#include <string>

namespace ui::dynamicFilter {

// One section of a dynamic filter: a list model whose rows are the
// section's parameter items, all of the item type its "uiType" names.
class ParametersModel : public QAbstractListModel {
    Q_OBJECT

public:
    using PrependCallback = std::function<void(const std::shared_ptr<ParametersModel>&)>;

    // Throws std::runtime_error for a section without "uiType". The
    // sections of "prependItems" go to the callback first, when there is one.
    ParametersModel(const QJsonObject& section, const ParameterInfoDependencies& dependencies,
                    const Orv::Dictionary& engineValues, const PrependCallback& prepend = {});
    ~ParametersModel() override;

    std::string getUiType() const { return uiType; }
    bool isVisible() const { return visible; }
    void setVisible(bool value) { visible = value; }
    bool isEnabled() const { return enabled; }
    void setEnabled(bool value) { enabled = value; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    Orv::Dictionary getEngineValues() const;
    void resetToDefault();
    void resetEngineValues(const Orv::Dictionary& values);
    void setValue(std::uint64_t index, const QVariant& value);
    void randomizeValues(random::Level level);

    // The section's holder; none when "uiType" names no known type.
    IParametersModelHolder* getHolder() const { return holder.get(); }

private:
    std::unique_ptr<IParametersModelHolder> holder;
    std::string uiType;
    ParameterInfoDependencies dependencies;
    bool visible = true;
    bool enabled = true;
};

} // namespace ui::dynamicFilter
