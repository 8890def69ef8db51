#pragma once

#include <orv/Value.h>

#include <QAbstractListModel>
#include <QColor>
#include <QJsonObject>
#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class VelCorrectionModel;

namespace ui::colorRanges {

// The "colorRangesScope" of a configuration: the fewest and the most ranges
// the editor allows; none when it is not two numbers.
std::optional<std::pair<int, int>> colorRangesScope(const QJsonObject& configuration);

// The colour ranges of a filter: each row a reference colour and its own
// sliders, in a colourful or a grayscale mode with their own initial ranges
// and sliders. Reads and writes the engine's dictionary
// { prefix + "ColorRangeParams": { "ColorRanges": [ ... ] } }.
class ColorRangesModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { ColorRole = Qt::UserRole + 1, SlidersModelRole };

    // The "ColorRangesParams" object of a correction model.
    explicit ColorRangesModel(const QJsonObject& configuration);
    ~ColorRangesModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Back to the initial ranges of the current mode.
    Q_INVOKABLE void resetValues();
    Q_INVOKABLE void setGrayscale(bool grayscale);
    bool isGrayscale() const { return grayscale; }

    // A range of the default colour at the end.
    void appendRange();
    // False, with a warning, for a row that names no range; then nothing changes.
    bool removeRange(int row);
    bool setRangeColor(int row, const QColor& color);
    // The value in the slider's range.
    bool setRangeSliderValue(int sliderIndex, double value, int row);
    // Whether the row names a range.
    bool hasRange(int row) const;

    Orv::Dictionary getData() const;
    // Rows that exist keep their sliders; missing rows are added, extra rows
    // removed. Stored ranges past the most the editor allows are left out.
    void setValuesFromDictionary(const Orv::IReadableDictionary& dictionary);

Q_SIGNALS:
    void newColorRangeAdded(int index);

protected:
    // Called before stored ranges are read.
    virtual void prepareForDictionary() {}
    // The sliders of the first row; 0 without rows.
    int firstRowSliderCount() const;
    // Every row removed, in one model reset unless one is under way; the
    // stored ranges then build all rows anew.
    void removeAllRanges();

private:
    struct Range {
        QColor color;
        std::unique_ptr<VelCorrectionModel> sliders;
    };

    Range makeRange(const QColor& color, const QJsonObject& mode) const;
    const QJsonObject& currentMode() const { return grayscale ? grayscaleConfig : colorfulConfig; }
    void readRange(Range& range, const Orv::IReadableDictionary& dictionary) const;
    Orv::Dictionary dataOf(const std::vector<Range>& list) const;
    std::vector<Range> initialRanges(const QJsonObject& mode) const;
    Orv::ValueArray storedRanges(const Orv::IReadableDictionary& dictionary) const;
    // Without announcing rows: inside a model reset.
    void applyDictionary(const Orv::ValueArray& stored, bool announce);
    bool validRow(int row, const char* operation) const;

    std::vector<Range> ranges;
    bool resetting = false;
    bool grayscale = false;
    Orv::Dictionary colorfulInitial;
    Orv::Dictionary grayscaleInitial;
    QJsonObject colorfulConfig;
    QJsonObject grayscaleConfig;
    QString defaultColor;
    std::string enginePrefix;
    std::optional<QJsonObject> alternativeDefaults;
    std::optional<int> maximumRanges;
};

} // namespace ui::colorRanges
