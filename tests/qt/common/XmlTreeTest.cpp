#include "XmlTree.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using settings::legacy::XmlNode;

// A tree far deeper than a stack holds frames is freed level by level.
TEST(XmlTreeTest, ADeepTreeIsFreedWithoutRecursion)
{
    auto root = std::make_unique<XmlNode>(XmlNode::Kind::Document);
    XmlNode* node = root.get();
    for (int level = 0; level < 300000; ++level)
        node = &node->children.emplace_back(XmlNode::Kind::Element, QStringLiteral("x"));
    root.reset();
    SUCCEED();
}

} // namespace
