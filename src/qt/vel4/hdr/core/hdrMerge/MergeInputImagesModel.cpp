/*
 * Turns the result of a merge analysis into list rows and keeps the exposure values the user
 * edits. Two orders run side by side: rows follow the brightness order, while the exposure array
 * follows the input index, and each row's inputIndex links the two. setInputImages fills both;
 * setExposureValue then changes row and array together, and spacing goes through it. A second
 * array holds the analysed values, so that a reset can undo the edits.
 */
#include "hdrMerge/MergeInputImagesModel.h"

#include "dynamicFilters/FractionsUtils.h"
#include "hdrMerge/MergeCorrectionKeys.h"
#include "hdrMerge/MergeWarnings.h"

#include <QDebug>
#include <algorithm>
#include <cmath>

namespace ui::hdr {

namespace {

const std::string kExposureValueKey = "ExposureValue";

double exposureValueAt(const Orv::ValueArray& values, int index)
{
    return values.GetValueAtIndex(std::size_t(index)).AsDictionary().GetValueForKey(kExposureValueKey).AsDouble();
}

// Builds the same one-key dictionary that exposureValueAt reads, so an edited entry can be read
// back like an analysed one.
Orv::Value exposureValueEntry(double value)
{
    Orv::Dictionary entry;
    entry.SetValueForKey(kExposureValueKey, Orv::Value(value));
    return Orv::Value(entry);
}

} // namespace

MergeInputImagesModel::MergeInputImagesModel() = default;

MergeInputImagesModel::~MergeInputImagesModel() = default;

void MergeInputImagesModel::setInputImages(const QList<QFileInfo>& files,
                                           const vel::plugin::logic::MergeImagesData& analysis)
{
    beginResetModel();
    m_inputImages.clear();
    // Cleared before the branch, so an empty series ends up not editable.
    m_evEditable = false;
    if (files.isEmpty()) {
        m_warnings.clear();
        // No inputs: no exposure values either, or the next merge parameters
        // would carry those of the series before.
        m_exposureValues = Orv::ValueArray();
        m_initialExposureValues = Orv::ValueArray();
    } else {
        m_exposureValues = analysis.getExposureValuesArray();
        m_initialExposureValues = m_exposureValues;
        m_inputImages.reserve(std::size_t(files.size()));
        const std::vector<vel::plugin::logic::MergeImagesData::Warnings> imageWarnings = analysis.getInputWarnings();
        std::set<std::string> allCodes;
        // With the order 2, 0, 1 the first row shows files[2] and carries inputIndex 2. An index
        // outside the file list is logged and gets no row, so there can be fewer rows than files.
        for (const std::int32_t index : analysis.getBrightnessOrder()) {
            if (index < 0 || index >= files.size()) {
                qWarning() << "Brightness order names input" << index << "of" << files.size() << "files";
                continue;
            }
            // The warnings are looked up by input index, not by row; an input beyond the end of
            // the list simply has none.
            const std::set<std::string> codes =
                std::size_t(index) < imageWarnings.size() ? imageWarnings[std::size_t(index)] : std::set<std::string>();
            // A set, so a code raised by several images appears once in the series list.
            allCodes.insert(codes.begin(), codes.end());
            m_inputImages.push_back({exposureValueAt(m_exposureValues, index), index,
                                     QUrl::fromLocalFile(files[index].absoluteFilePath()),
                                     translateWarnings(codes, kWarningTooltipPrefix)});
        }
        m_evEditable = analysis.hasCommonKeys(kEvWarnings);
        m_warnings = translateWarnings(allCodes, kWarningListPrefix);
    }
    // The signals follow the end of the reset, so that whoever reacts to them reads the finished
    // rows.
    endResetModel();
    Q_EMIT countChanged(rowCount());
    Q_EMIT warningsChanged();
    Q_EMIT evEditableChanged();
}

// An invalid row is ignored, which lets applyEVSpacing call this on an empty model. With notify
// false the caller has to announce the change itself.
void MergeInputImagesModel::setExposureValue(int row, double value, bool notify)
{
    const QModelIndex at = index(row, 0);
    if (!at.isValid())
        return;
    InputImage& image = m_inputImages[std::size_t(row)];
    // Nearly equal values count as unchanged: nothing is written or announced.
    if (std::fabs(image.exposureValue - value) < 1e-6)
        return;
    image.exposureValue = value;
    m_exposureValues.SetValueAtIndex(std::size_t(image.inputIndex), exposureValueEntry(value));
    if (notify)
        Q_EMIT dataChanged(at, at, {ExposureValueRole, SpinboxEvRole});
}

// Five rows with a step of 2 become -4, -2, 0, 2, 4. With an even count the middle is the upper
// one of the two central rows: four rows give -4, -2, 0, 2.
void MergeInputImagesModel::applyEVSpacing(double step)
{
    const int rows = rowCount();
    const int middle = rows / 2;
    setExposureValue(middle, 0, false);
    double up = 0;
    for (int row = middle + 1; row < rows; ++row) {
        // The running sum itself is clamped, so rows past the limit share it: five rows with a
        // step of 10 give -15, -10, 0, 10, 15.
        up = std::clamp(up + step, kMinExposureValue, kMaxExposureValue);
        setExposureValue(row, up, false);
    }
    double down = 0;
    for (int row = middle - 1; row >= 0; --row) {
        down = std::clamp(down - step, kMinExposureValue, kMaxExposureValue);
        setExposureValue(row, down, false);
    }
    // One signal for the whole range replaces one per row.
    notifyAllRows();
}

void MergeInputImagesModel::resetExposureValues()
{
    m_exposureValues = m_initialExposureValues;
    for (InputImage& image : m_inputImages)
        image.exposureValue = exposureValueAt(m_exposureValues, image.inputIndex);
    notifyAllRows();
}

// The empty check is needed because the last row would otherwise be -1, which gives no valid
// index.
void MergeInputImagesModel::notifyAllRows()
{
    if (m_inputImages.empty())
        return;
    Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, 0), {ExposureValueRole, SpinboxEvRole});
}

// The text serves as a translation key and is appended to the analysis warnings; the next
// setInputImages drops it.
void MergeInputImagesModel::addWarning(const std::string& text)
{
    m_warnings << tr(text.c_str());
    Q_EMIT warningsChanged();
}

void MergeInputImagesModel::clearWarnings()
{
    m_warnings.clear();
    Q_EMIT warningsChanged();
}

int MergeInputImagesModel::rowCount(const QModelIndex&) const
{
    return int(m_inputImages.size());
}

QVariant MergeInputImagesModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const InputImage& image = m_inputImages[std::size_t(index.row())];
    switch (role) {
    case ExposureValueRole:
        return ui::common::floatToDisplayString(float(image.exposureValue), false);
    case SpinboxEvRole:
        return ui::common::floatToDisplayString(float(image.exposureValue), true);
    case ExposureValueNumberRole:
        return image.exposureValue;
    case InputIndexRole:
        return image.inputIndex;
    case NameRole:
        // Fully decoded, so a space in a file name shows as a space and not as %20.
        return image.url.fileName(QUrl::FullyDecoded);
    case MinExposureValueRole:
        return kMinExposureValue;
    case MaxExposureValueRole:
        return kMaxExposureValue;
    case WarningsRole:
        return image.warnings;
    default:
        qDebug() << "Unexpected role" << role << "asked of the merge input images";
        return {};
    }
}

QHash<int, QByteArray> MergeInputImagesModel::roleNames() const
{
    static const QHash<int, QByteArray> names{
        {ExposureValueRole, "exposureValue"},       {SpinboxEvRole, "spinboxEV"},
        {InputIndexRole, "inputIndex"},             {NameRole, "name"},
        {MinExposureValueRole, "minExposureValue"}, {MaxExposureValueRole, "maxExposureValue"},
        {WarningsRole, "warnings"},
    };
    return names;
}

} // namespace ui::hdr
