/*
 * Takes drawn markup apart by plain text search: one function recovers the readable body, the
 * other a quoted attribute.
 */
#include "world/Hud.h"

namespace standin {

std::string ReadableText(const std::string& markup) {
    const std::size_t start = markup.find("~s~");
    const std::size_t end = markup.rfind("</FONT>");
    // The order check keeps the unsigned length from wrapping. With the reset at 6 and the closing
    // tag at 11, the body is 2 characters from 9.
    const std::string body =
        start == std::string::npos || end == std::string::npos || end < start + 3
            ? markup
            : markup.substr(start + 3, end - start - 3);
    std::string text;
    for (std::size_t i = 0; i < body.size(); ++i) {
        // One pass, so an ampersand just decoded never starts another escape.
        if (body.compare(i, 4, "&lt;") == 0) {
            text += '<';
            i += 3;
        } else if (body.compare(i, 4, "&gt;") == 0) {
            text += '>';
            i += 3;
        } else if (body.compare(i, 5, "&amp;") == 0) {
            text += '&';
            i += 4;
        } else {
            text += body[i];
        }
    }
    return text;
}

std::string MarkupAttribute(const std::string& markup, const std::string& name) {
    const std::string opening = name + "='";
    const std::size_t at = markup.find(opening);
    if (at == std::string::npos) {
        return "";
    }
    const std::size_t from = at + opening.size();
    const std::size_t end = markup.find('\'', from);
    // An unclosed quote counts as no value.
    return end == std::string::npos ? "" : markup.substr(from, end - from);
}

}  // namespace standin
