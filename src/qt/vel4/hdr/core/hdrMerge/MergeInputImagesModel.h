#pragma once

#include "MergeImagesData.h"

#include <QAbstractListModel>
#include <QFileInfo>
#include <QList>
#include <QStringList>
#include <QUrl>
#include <orv/Value.h>
#include <string>
#include <vector>

namespace ui::hdr {

// The brackets of one merge, darkest first, with their exposure values as
// label and spin-box texts and the warnings the merge engine found.
class MergeInputImagesModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(bool evEditable READ evEditable NOTIFY evEditableChanged)
    Q_PROPERTY(QStringList warnings READ warnings NOTIFY warningsChanged)

public:
    enum Role {
        ExposureValueRole = Qt::UserRole + 1,
        SpinboxEvRole,
        ExposureValueNumberRole, // unnamed: read by the merge options only
        InputIndexRole,
        NameRole,
        MinExposureValueRole,
        MaxExposureValueRole,
        WarningsRole,
    };

    struct InputImage {
        double exposureValue = 0;
        int inputIndex = 0;
        QUrl url;
        QStringList warnings;
    };

    static constexpr double kMinExposureValue = -15;
    static constexpr double kMaxExposureValue = 15;

    MergeInputImagesModel();
    ~MergeInputImagesModel() override;

    void setInputImages(const QList<QFileInfo>& files, const vel::plugin::logic::MergeImagesData& analysis);
    void setExposureValue(int row, double value, bool notify);
    // Spaces the exposure values by the step around the middle row.
    void applyEVSpacing(double step);
    // The exposure values of the last analysis.
    void resetExposureValues();
    void addWarning(const std::string& text);
    void clearWarnings();

    // One dictionary {"ExposureValue": double} per input, by input index.
    const Orv::ValueArray& exposureValues() const { return m_exposureValues; }
    const std::vector<InputImage>& inputImages() const { return m_inputImages; }
    bool evEditable() const { return m_evEditable; }
    QStringList warnings() const { return m_warnings; }
    int count() const { return rowCount(QModelIndex()); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged(int count);
    void warningsChanged();
    void evEditableChanged();

private:
    void notifyAllRows();

    std::vector<InputImage> m_inputImages;
    Orv::ValueArray m_exposureValues;
    Orv::ValueArray m_initialExposureValues;
    QStringList m_warnings;
    bool m_evEditable = false;
};

} // namespace ui::hdr
