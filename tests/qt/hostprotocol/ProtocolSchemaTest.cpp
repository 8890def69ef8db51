// The schema as both ends compile it: names, numbers and wire forms.
#include "PhotoshopFilterPlugin.pb.h"

#include <google/protobuf/descriptor.h>
#include <gtest/gtest.h>

namespace rpc = orv::vel4::rpc;
using google::protobuf::DescriptorPool;

namespace {

// Holds the generated protobuf code to the names, field numbers and wire bytes written out here,
// so that a schema change that two separately built ends could not agree on fails a test. The
// field table and the service's calls are looked up at run time through the generated descriptor
// pool, while the enumerator, varint and presence tests use the generated C++ classes directly.
// The tests share no state and can run in any order.
struct FieldCase {
    const char* message;
    const char* field;
    int number;
};

// Message names leave out the package, and a nested message is written with a dot, as in
// MergeInfo.DocumentInfo. Spellings such as successfull and pathes are the schema's own and have
// to match letter by letter. The test walks this table and not the schema, so a new field is
// covered once it has a row here.
const FieldCase kFields[] = {
    {"RunOptions", "ready", 1},
    {"RunOptions", "is_smart_layer", 2},
    {"RunOptions", "is_called_by_kestrel", 3},
    {"RunOptions", "kestrel_available", 4},
    {"RunOptions", "preset_name", 5},
    {"RunOptions", "filter_name", 6},
    {"RunOptions", "kestrel_mode", 7},
    {"RunOptions", "no_new_layer", 8},
    {"RunOptions", "load_directly", 9},
    {"ApplyOptions", "layer_to_apply", 1},
    {"ApplyOptions", "use_smart_object", 2},
    {"ApplyOptions", "document_name", 3},
    {"ApplyOptions", "width", 4},
    {"ApplyOptions", "height", 5},
    {"ApplyOptions", "next_plugin_name", 6},
    {"FilterParameters", "data", 1},
    {"FilterParameters", "name", 2},
    {"FilterParameters", "legacy_params_format", 3},
    {"PhotoshopImageInfo", "width", 1},
    {"PhotoshopImageInfo", "height", 2},
    {"PhotoshopImageInfo", "depth", 3},
    {"PhotoshopImageInfo", "input_image_path", 4},
    {"PhotoshopImageInfo", "ps_document_name", 5},
    {"PhotoshopImageInfo", "ps_document_path", 6},
    {"PhotoshopImageInfo", "params", 7},
    {"PhotoshopImageInfo", "xmp_info", 8},
    {"PhotoshopImageInfo", "dpi_resolution", 9},
    {"XMPInfo", "iso", 1},
    {"XMPInfo", "model_name", 2},
    {"PhotoshopPluginReturnStatus", "brush_mode", 1},
    {"PhotoshopPluginReturnStatus", "successfull", 2},
    {"PhotoshopColorProfileInfo", "filePath", 1},
    {"MergeInfo", "ps_documents", 1},
    {"MergeInfo", "outputDir", 2},
    {"MergeInfo.DocumentInfo", "index", 1},
    {"MergeInfo.DocumentInfo", "path", 2},
    {"TIFFConversionRequest", "pathes", 1},
    {"TIFFConversionReply", "convertedImages", 1},
    {"TIFFConversionReplyImage", "error", 1},
    {"TIFFConversionReplyImage", "convertedFilePath", 2},
    {"TIFFConversionReplyImage", "originalFilePath", 3},
};

} // namespace

TEST(ProtocolSchema, EveryFieldHasItsNameAndNumber)
{
    rpc::RunOptions force; // links the generated descriptors in
    (void)force;
    const auto* pool = DescriptorPool::generated_pool();
    for (const auto& c : kFields) {
        // The pool wants the full name with its package and no leading dot: RunOptions is looked
        // up as orv.vel4.rpc.RunOptions.
        const auto* message = pool->FindMessageTypeByName(std::string("orv.vel4.rpc.") + c.message);
        // Stops the test here, because the field lookup below goes through this pointer.
        ASSERT_NE(message, nullptr) << c.message;
        const auto* field = message->FindFieldByName(c.field);
        ASSERT_NE(field, nullptr) << c.message << "." << c.field;
        EXPECT_EQ(field->number(), c.number) << c.message << "." << c.field;
    }
    // Empty has no field to list in the table, so its emptiness is checked by itself.
    EXPECT_EQ(pool->FindMessageTypeByName("orv.vel4.rpc.Empty")->field_count(), 0);
}

TEST(ProtocolSchema, ServiceDeclaresItsCallsInOrder)
{
    rpc::Empty force;
    (void)force;
    const auto* service = DescriptorPool::generated_pool()->FindServiceByName("orv.vel4.rpc.PhotoshopFilterPluginServer");
    ASSERT_NE(service, nullptr);
    const std::vector<std::string> calls{"getImageInfo",   "getColorProfileInfo", "setFilterParameters",
                                         "setReturnStatus", "getRunOptions",      "setLayerOption",
                                         "getMergeInfo",    "convertToTIFF"};
    // The counts have to agree before the loop, which indexes calls by the service's own method
    // count.
    ASSERT_EQ(service->method_count(), static_cast<int>(calls.size()));
    for (int i = 0; i < service->method_count(); ++i)
        EXPECT_EQ(service->method(i)->name(), calls[static_cast<std::size_t>(i)]);
    // Index 7 is convertToTIFF, the last of the eight calls. name() gives the message's short
    // name, without the package.
    EXPECT_EQ(service->method(7)->input_type()->name(), "TIFFConversionRequest");
    EXPECT_EQ(service->method(7)->output_type()->name(), "TIFFConversionReply");
}

TEST(ProtocolSchema, EnumeratorsCarryTheirValues)
{
    EXPECT_EQ(rpc::PhotoshopImageInfo_ImageDepth_IMAGE_8BIT, 8);
    EXPECT_EQ(rpc::PhotoshopImageInfo_ImageDepth_IMAGE_16BIT, 16);
    EXPECT_EQ(rpc::RunOptions_KE_mode_SERVICE_MODE, 4);
    EXPECT_EQ(rpc::RunOptions_KE_mode_INVALID, -1);
    EXPECT_EQ(rpc::ApplyOptions_Apply_mode_CURRENT_LAYER, 1);
}

// An enum travels as a varint of its value sign-extended to 64 bits. For -1 all 64 bits are set,
// and at seven bits a byte that takes ten bytes.
TEST(ProtocolSchema, NegativeModeTravelsAsTenByteVarint)
{
    rpc::RunOptions options;
    options.set_kestrel_mode(rpc::RunOptions::INVALID);
    const std::string wire = options.SerializeAsString();
    ASSERT_EQ(wire.size(), 11u); // tag of field 7 and ten bytes
    EXPECT_EQ(static_cast<unsigned char>(wire[0]), (7 << 3) | 0);
    rpc::RunOptions back;
    ASSERT_TRUE(back.ParseFromString(wire));
    EXPECT_EQ(back.kestrel_mode(), -1);
}

TEST(ProtocolSchema, OnlyMessageFieldsHavePresence)
{
    rpc::PhotoshopImageInfo info;
    EXPECT_FALSE(info.has_params());
    EXPECT_FALSE(info.has_xmp_info());
    // Asking for the mutable submessage creates it, which counts as present although none of its
    // fields was set.
    info.mutable_params();
    EXPECT_TRUE(info.has_params());
    // Default-valued scalars are not sent at all.
    rpc::FilterParameters parameters;
    // The empty string is the field's default, so setting it leaves nothing for the serializer to
    // write.
    parameters.set_name("");
    EXPECT_TRUE(parameters.SerializeAsString().empty());
}
