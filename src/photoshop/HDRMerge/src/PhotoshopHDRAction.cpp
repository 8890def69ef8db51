/*
 * Does the host side of an HDR merge: lists the open documents, writes copies of them as TIFF
 * files and brings the merged file back in. getOpenDocuments has to come first, because
 * convertToTIFFs accepts only texts it returned. The exports and the merged result share one
 * temporary folder, which the destructor removes, so the import must be finished while the object
 * is alive. openResultFileInPS then takes one of two routes, a smart object that keeps the
 * parameters editable or a plain document. Host errors are mostly logged or stored as a status,
 * while file system errors can leave as exceptions.
 */
#include "PhotoshopHDRAction.h"

#include "DocumentText.h"

#include <hostutils/Descriptors.h>
#include <hostutils/Functions.h>
#include <vuz/PluginUtils.h>
#include <vuz/Utf8.h>

#include <spdlog/spdlog.h>

#include <algorithm>
#include <stdexcept>

namespace fs = std::filesystem;
namespace rpc = orv::vel4::rpc;

namespace vel::photoshop {
namespace {

constexpr HostKey kNextPluginKey = HOST_FOURCC('n', 'x', 't', 'P');
constexpr HostKey kResultKey = HOST_FOURCC('d', 'R', 'e', 's');
constexpr const char* kMergeServiceEvent = "com.orv.Vel7.hdr.merge.filter";
constexpr const char* kHdrFilterEvent = "com.orv.Vel7.hdr.ps";
constexpr const char* kHistoryStep = "Merged with hdrlumo";
constexpr int kRepeats = 10;

// The body handed to SuspendHistory in addHistoryStep: the history gains a named step although the
// document is not changed.
HostErr doNothing(void*)
{
    return hostNoErr;
}

} // namespace

// A null message leaves the suites without a basic suite. The folder is only remembered here, not
// created.
PhotoshopHDRAction::PhotoshopHDRAction(PSActionsPlugInMessage* message, fs::path tmpDir)
    : suites_(message ? message->basic : nullptr), pluginPath_(vuz::toUtf8(vuz::getPluginPath("hdrlumo"))),
      tmpDir_(std::move(tmpDir))
{
    spdlog::info("PhotoshopHDRAction. Start");
    spdlog::info("PhotoshopHDRAction. pluginPath = \"{}\"", pluginPath_.string());
}

PhotoshopHDRAction::~PhotoshopHDRAction()
{
    try {
        std::error_code ec;
        // symlink_status sees a link itself, and remove_all deletes a link without entering its
        // target. This remove_all can throw, and an exception leaving a destructor would end the
        // host process, hence the catch.
        if (fs::symlink_status(tmpDir_, ec).type() != fs::file_type::not_found)
            fs::remove_all(tmpDir_);
    } catch (const std::exception& e) {
        spdlog::critical("Failed to clear tmp directory: {}", e.what());
    }
}

std::vector<std::string> PhotoshopHDRAction::getOpenDocuments()
{
    std::vector<std::string> documents;
    functions::logPsErr(functions::GetOpenDocumentsExt(suites_, documents), "GetOpenDocumentsExt");
    // The list convertToTIFFs checks requests against. If the host call fails the error is only
    // logged, and with an empty list every later request is answered as not opened.
    offered_ = documents;
    return documents;
}

// Answers with one entry per requested text, in the order of the request. The work is done on a
// flattened duplicate that is closed again, so the person's own document keeps its layers and
// depth. The files of one request should share a bit depth, so a deeper document found late makes
// the whole request start again.
PhotoshopHDRAction::ConvertedImages PhotoshopHDRAction::convertToTIFFs(const std::vector<std::string>& requestTexts)
{
    spdlog::info("PhotoshopHDRAction. convertToTIFFs start");
    ConvertedImages converted;
    // An existing folder is no error; a folder that cannot be created throws and fails the whole
    // request.
    fs::create_directories(tmpDir_);
    int runDepth = 8;
    int highestDepth = 8;
    // Every file this request wrote, also those reported without a path.
    std::vector<fs::path> written;
    for (std::size_t i = 0; i < requestTexts.size(); ++i) {
        const std::string& requestText = requestTexts[i];
        const std::string cut = hdr::cutRequestPrefix(requestText);
        const hdr::DocumentText document = hdr::parseDocumentText(cut);
        std::uint32_t reason = hdr::kConverted;
        bool made = false;
        // Only what the run offered is opened: a text of the peer's own
        // never names a file or a title of its choosing.
        const bool offered = std::find(offered_.begin(), offered_.end(), cut) != offered_.end();
        if (!offered || document.form == hdr::DocumentForm::Plain) {
            spdlog::warn("Photoshop exportImages. {} was not offered", requestText);
            reason = hdr::kNotOpened;
        } else {
            spdlog::trace("Photoshop exportImages. DuplicateImage");
            // The duplicate is taken from the selected document, so a failed selection must stop
            // here or the wrong image would be exported.
            made = functions::SelectImage(suites_, document.id) == hostNoErr &&
                   functions::DuplicateImage(suites_, hdr::documentName(document)) == hostNoErr;
            if (!made)
                reason = hdr::kNotOpened;
        }
        if (made)
            functions::FlattenImage(suites_);

        int depth = 8;
        int count = 0;
        if (made && functions::GetDocumentCount(suites_, count) == hostNoErr) {
            // The count serves as the position of the duplicate, the document opened last. A
            // reported depth of 0 is taken as 8.
            functions::GetDocumentInfoBitDepth(suites_, count, depth);
            if (depth == 0)
                depth = 8;
            if (depth > 16) {
                spdlog::warn("PS image {} has bit depth more than 16", requestText);
                reason = hdr::kOver16Bits;
            }
            // Checked after the depth, so its reason wins: a 32-bit CMYK document is reported as
            // kNotRGB, not kOver16Bits. Neither reason stops the save below; the file is written
            // but its path is withheld.
            if (!functions::IsDocumentColorRGB(suites_)) {
                spdlog::warn("PS image {} has color not RGB", requestText);
                reason = hdr::kNotRGB;
            }
            functions::LayerDimensions dimensions;
            functions::GetBackgroundLayerDimensions(suites_, dimensions);
            spdlog::info("dim.h = {} | dim.v = {}", dimensions.h, dimensions.v);
        }

        // Rebuilt for each document from the entries so far, so two documents called "a" get a.tif
        // and a.1.tif.
        std::vector<std::string> taken;
        for (const auto& entry : converted)
            taken.push_back(entry.convertedFilePath);
        const fs::path tiff = made ? hdr::tiffPathFor(tmpDir_, hdr::documentName(document), taken) : fs::path();
        bool saved = false;
        if (made && tiff.empty()) {
            spdlog::warn("No file name inside the temporary folder for {}", requestText);
            reason = hdr::kNotSaved;
        } else if (made) {
            // A document shallower than the run's depth has its mode changed first. If that fails
            // it is not saved, as its file would not match the others.
            if (depth < runDepth && functions::ChangeMode(suites_, 2) != hostNoErr) {
                reason = hdr::kNotSaved;
            } else if (const int result = functions::SaveAsTiffFileUTF8(suites_, tiff.string()); result != hostNoErr) {
                spdlog::warn("Failed to save image {} as tiff file {} ({}).", document.value, tiff.string(), result);
                reason = hdr::kNotSaved;
            } else {
                saved = true;
                written.push_back(tiff);
            }
        }
        // Closes the duplicate on success and on failure alike, so that no copies are left open in
        // the host.
        if (made)
            functions::CloseFile(suites_);
        converted.push_back({reason, requestText, reason == hdr::kConverted ? tiff.string() : std::string()});

        // Only a usable file raises the depth of the request.
        if (saved && reason == hdr::kConverted) {
            highestDepth = std::max(highestDepth, depth);
            // The first entry may set the run's depth freely, because no earlier file can disagree
            // with it.
            if (converted.size() == 1) {
                runDepth = highestDepth;
            } else if (runDepth < highestDepth) {
                // With an 8-bit A and a 16-bit B, A is saved at 8 and B raises highestDepth to 16.
                // Both files are deleted, the entries dropped and runDepth becomes 16. In the
                // second pass A goes through ChangeMode, and 16 < 16 is false, so there is no
                // further restart.
                spdlog::warn("Stacking images: bit depth increased from 8 bit to 16 bit");
                runDepth = highestDepth;
                for (const fs::path& file : written)
                    fs::remove(file);
                written.clear();
                converted.clear();
                // The loop's ++i wraps this largest value round to 0, which is well defined for an
                // unsigned type, and the request begins again with its first text.
                i = static_cast<std::size_t>(-1);
            }
        }
    }
    return converted;
}

void PhotoshopHDRAction::openResultFileInPS(const std::wstring& resultName, bool asSmartObject,
                                            const std::string& parameters, int width, int height)
{
    const fs::path name = fs::path(vuz::toUtf8(resultName));
    // An absolute name replaces the folder in this join and "../x.tif" climbs out of it;
    // directlyInside turns both down before the file is looked at.
    const fs::path resultPath = tmpDir_ / name;
    // The application names the file: only a file directly in the run's
    // folder is taken.
    if (name.empty() || !hdr::directlyInside(tmpDir_, resultPath) || !fs::is_regular_file(resultPath)) {
        spdlog::error("Photoshop openMergedFileInPS. No merged result \"{}\" in {}", name.string(), tmpDir_.string());
        importStatus_ = hostErrBadParameters;
        return;
    }
    const std::string stem = name.stem().string();
    if (asSmartObject)
        importSmartObject(resultPath.string(), stem, parameters, width, height);
    else
        importPlain(resultPath.string(), stem);
}

// Makes a blank document of the given size, has the merge filter fill it from the result file,
// converts its layer to a smart object and then runs the HDR filter with the parameters. The
// conversion comes before the filter so that the filter is applied to the smart object. Errors
// here are not put into importStatus_.
void PhotoshopHDRAction::importSmartObject(const std::string& resultPath, const std::string& name,
                                           const std::string& parameters, int width, int height)
{
    spdlog::trace("Photoshop openMergedFileInPS. ConvertToPlacedLayer");
    functions::MakeNewImage(suites_, width, height, name, 4);
    functions::CallFilterWithImagePath(suites_, kMergeServiceEvent, resultPath);
    int result = 0;
    hdr::repeatDelayedOnError([&] { return functions::ConvertToPlacedLayer(suites_); }, result, hdr::kHostBusy,
                              kRepeats, sleeper_);
    functions::logPsErr(result, "ConvertToPlacedLayer");
    functions::CallFilterWithParameters(suites_, kHdrFilterEvent, parameters, true, true);
}

// Leaves a duplicate named after the result open and closes the file it was made from, so the
// document no longer depends on the temporary folder. Apart from the snapshot, a failed step ends
// the import with its error in importStatus_.
void PhotoshopHDRAction::importPlain(const std::string& resultPath, const std::string& name)
{
    spdlog::trace("Photoshop openMergedFileInPS. OpenFileUTF8 {}", resultPath);
    importStatus_ = functions::OpenFileUTF8(suites_, resultPath, 1);
    functions::logPsErr(importStatus_, "OpenFileUTF8");
    if (importStatus_ != hostNoErr)
        return;

    spdlog::trace("Photoshop openMergedFileInPS. DuplicateImage");
    hdr::repeatDelayedOnError([&] { return functions::DuplicateImage(suites_, name); }, importStatus_,
                              hdr::kHostBusy, kRepeats, sleeper_);
    functions::logPsErr(importStatus_, "DuplicateImage");
    if (importStatus_ != hostNoErr)
        return;

    spdlog::trace("Photoshop openMergedFileInPS. ...");
    const int snapshot = functions::SelectSnapshot(suites_, name);
    functions::logPsErr(snapshot, "...");
    // The snapshot and its history step are extras: without them the import goes on and
    // importStatus_ is untouched.
    if (snapshot == hostNoErr)
        addHistoryStep();

    spdlog::trace("Photoshop openMergedFileInPS. SelectFormerImage");
    // The duplicate is the active document now. The opened file has to be selected again before
    // CloseFile, which would otherwise close the duplicate; that is why a failure here returns
    // early.
    importStatus_ = functions::SelectFormerImage(suites_);
    functions::logPsErr(importStatus_, "SelectFormerImage");
    if (importStatus_ != hostNoErr)
        return;

    spdlog::trace("Photoshop openMergedFileInPS. CloseFile");
    importStatus_ = functions::CloseFile(suites_);
    functions::logPsErr(importStatus_, "CloseFile");
}

void PhotoshopHDRAction::addHistoryStep()
{
    const HostUnicodeStringSuite* strings = suites_.unicodeStringSuite();
    const HostActionReferenceSuite* references = suites_.actionReferenceSuite();
    const HostActionControlSuite* actions = suites_.actionControlSuite();
    if (!strings || !references || !actions) {
        functions::logPsErr(hostErrSuiteMissing, "SuspendHistory");
        return;
    }
    // Widens each char to one UTF-16 unit, which is correct only while kHistoryStep is plain
    // ASCII. The size passed below does not count a terminator.
    const std::u16string step(kHistoryStep, kHistoryStep + std::char_traits<char>::length(kHistoryStep));
    HostUnicodeString text = nullptr;
    int result = strings->MakeFromUnicode(reinterpret_cast<const std::uint16_t*>(step.data()), step.size(), &text);
    if (result != hostNoErr) {
        functions::logPsErr(result, "MakeFromUnicode");
        return;
    }
    WrappedActorHolder holder(suites_, text);
    HostReference reference = nullptr;
    result = references->Make(&reference);
    // The reference names the current document, the one whose history gets the step. Each call
    // runs only if the one before succeeded, and the reference is freed in either case.
    if (result == hostNoErr)
        result = references->PutEnumerated(reference, HOST_FOURCC('D', 'c', 'm', 'n'), HOST_FOURCC('O', 'r', 'd', 'n'),
                                           HOST_FOURCC('T', 'r', 'g', 't'));
    if (result == hostNoErr)
        result = actions->SuspendHistory(reference, doNothing, nullptr, holder.get());
    functions::logPsErr(result, "...");
    if (reference)
        references->Free(reference);
}

void PhotoshopHDRAction::writeNextPluginName(HostDescriptor descriptor, const std::string& nextPluginName)
{
    if (!descriptor)
        return;
    // Wraps the descriptor the host passed in, so the name is written into the action's own
    // parameters and not into a new descriptor.
    PhotoshopActionDescriptor wrapped(suites_, descriptor);
    wrapped.setSimpleStringParamImpl(kNextPluginKey, nextPluginName,
                                     fmt::format("NEXT_PLUGIN_DESCRIPTOR_KEY at {}:{}", __FILE__, __LINE__));
    spdlog::info("writeNextPluginName {}", nextPluginName);
}

void PhotoshopHDRAction::callHDRFilterClrDesc()
{
    spdlog::trace("Photoshop callHDRFilterClrDesc");
    PhotoshopActionDescriptor request(suites_);
    if (request.descriptor())
        request.setIntParamImpl(kResultKey, 4, fmt::format("RESULT_DESCRIPTOR_KEY at {}:{}", __FILE__, __LINE__));
    spdlog::trace("Photoshop callHDRFilterClrDesc. actionControlSuite()->StringIDToTypeID");
    const HostActionControlSuite* actions = suites_.actionControlSuite();
    const HostDescriptorSuite* descriptors = suites_.descriptorSuite();
    HostTypeID event = 0;
    // The type id belongs to the running host session, so it is looked up from the string at each
    // call. A missing descriptor or suite, or a failed lookup, leaves found false and nothing is
    // played.
    const bool found = request.descriptor() && actions && actions->StringIDToTypeID(kHdrFilterEvent, &event) == hostNoErr;
    spdlog::trace("Photoshop callHDRFilterClrDesc. start playing action");
    if (found) {
        HostDescriptor reply = nullptr;
        // Played silently, so no dialog appears. The result of Play is not looked at, and a reply
        // descriptor belongs to the caller, who has to free it.
        actions->Play(&reply, event, request.descriptor(), hostDialogSilent);
        spdlog::trace("Photoshop callHDRFilterClrDesc. action played");
        if (reply && descriptors)
            descriptors->Free(reply);
    }
}

} // namespace vel::photoshop
