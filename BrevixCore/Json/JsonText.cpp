/*
 * Turns JSON text into a value and back. Parsing is event driven: the library's parser reports
 * each value to BoundedReader, which checks the bounds first and then hands the event to the
 * library's own tree builder. A false from any handler ends the parse, and the caller then gets no
 * value, not a partial one.
 */
#include "BrevixCore/Json/JsonText.h"

namespace {

using Json = nlohmann::json;

// Builds the value as the library's own reader does, and stops the reading (which unwinds
// without recursion) at the first value past a bound.
class BoundedReader : public nlohmann::json_sax<Json>
{
public:
    // The builder writes straight into `result`, which must outlive this reader. The false turns
    // its exceptions off, so a syntax error comes back as a false return.
    BoundedReader(Json& result, JsonBounds bounds)
        : m_dom(result, false)
        , m_bounds(bounds)
    {
    }

    bool null() override { return counted() && m_dom.null(); }
    bool boolean(bool value) override { return counted() && m_dom.boolean(value); }
    bool number_integer(number_integer_t value) override { return counted() && m_dom.number_integer(value); }
    bool number_unsigned(number_unsigned_t value) override { return counted() && m_dom.number_unsigned(value); }
    bool number_float(number_float_t value, const string_t& text) override
    {
        return counted() && m_dom.number_float(value, text);
    }
    bool string(string_t& value) override { return counted() && m_dom.string(value); }
    bool binary(binary_t& value) override { return counted() && m_dom.binary(value); }
    // The checks run before the builder, so a refused container is never added to the tree. With a
    // maximum depth of 64, the 64th nested container is accepted and the 65th stops the parse.
    bool start_object(std::size_t size) override { return deeper() && counted() && m_dom.start_object(size); }
    bool key(string_t& value) override { return counted() && m_dom.key(value); }
    bool end_object() override
    {
        --m_depth;
        return m_dom.end_object();
    }
    bool start_array(std::size_t size) override { return deeper() && counted() && m_dom.start_array(size); }
    bool end_array() override
    {
        --m_depth;
        return m_dom.end_array();
    }
    bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& error) override
    {
        return m_dom.parse_error(position, token, error);
    }

private:
    // Counting precedes the comparison, so exactly maximumValues are allowed. The text {"a":[1,2]}
    // counts five: the object, the key, the array and two numbers.
    bool counted() { return ++m_values <= m_bounds.maximumValues; }
    bool deeper() { return ++m_depth <= m_bounds.maximumDepth; }

    nlohmann::detail::json_sax_dom_parser<Json> m_dom;
    JsonBounds m_bounds;
    qint64 m_values = 0;
    int m_depth = 0;
};

}

std::optional<nlohmann::json> parseJsonText(QByteArrayView text, JsonBounds bounds)
{
    Json value;
    BoundedReader reader(value, bounds);
    // The final true makes the parse strict: anything but white space after the first complete
    // value is refused.
    if (!Json::sax_parse(text.begin(), text.end(), &reader, Json::input_format_t::json, true))
        return std::nullopt;
    return value;
}

QByteArray jsonText(const nlohmann::json& value, JsonLayout layout)
{
    const int indent = layout == JsonLayout::pretty ? 2 : -1;
    // The default error handler would throw on invalid UTF-8; `replace` writes the replacement
    // character instead. The false before it leaves non-ASCII text unescaped.
    const std::string text = value.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
    return QByteArray(text.data(), qsizetype(text.size()));
}
