#pragma once

#include "common/TranslationController.h"

namespace corrections_test {

// The shipped English texts, installed for the fixture's life.
class EnglishCatalogue {
public:
    EnglishCatalogue();
    ~EnglishCatalogue();

private:
    ui::TranslationController translator;
};

} // namespace corrections_test
