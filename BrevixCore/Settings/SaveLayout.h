#pragma once

// Where the files of a multi-output batch land: all in one folder, told apart by each row's
// file-name ending, or in a folder per row under plain names.

#include "BrevixCore/Json/StoredNames.h"

#include <QString>

enum class SaveLayout { oneFolder, folderEach };

template<>
struct StoredNames<SaveLayout>
{
    static constexpr std::array table{
        std::pair{SaveLayout::oneFolder, std::string_view("oneFolder")},
        std::pair{SaveLayout::folderEach, std::string_view("folderEach")},
    };
};

inline QString title(SaveLayout layout)
{
    return layout == SaveLayout::folderEach ? QStringLiteral("A folder each") : QStringLiteral("One folder");
}
