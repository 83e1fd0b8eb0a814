#include "BrevixCore/Json/JsonText.h"

std::optional<nlohmann::json> parseJsonText(QByteArrayView text)
{
    nlohmann::json value = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (value.is_discarded())
        return std::nullopt;
    return value;
}

QByteArray jsonText(const nlohmann::json& value, JsonLayout layout)
{
    const int indent = layout == JsonLayout::pretty ? 2 : -1;
    const std::string text = value.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
    return QByteArray(text.data(), qsizetype(text.size()));
}
