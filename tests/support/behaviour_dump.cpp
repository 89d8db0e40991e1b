// SPDX-License-Identifier: MIT
// Prints the main window's behaviour table as JSON on standard output, for a runner that cannot
// read a C++ header (the browser's, driven from Python). One object; each table a list of rows
// whose keys are the fields' names.
//     nodnok-behaviour-table
#include "behaviour.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace {

// Builds a JSON string literal, its surrounding quotes included, for keys and values alike. The
// input must already be UTF-8, as the bytes are not checked: a"b comes out as "a\"b".
std::string Quoted(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        // Where char is signed, a UTF-8 byte such as 0xD0 is negative and would pass the test for
        // being below 0x20. The cast keeps it at 208, so only real control characters are escaped.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        } else {
            out += c; // UTF-8 passes through
        }
    }
    return out + '"';
}

// One row or object: "key": value pairs in the order given.
class Object {
public:
    // The adders all end in Raw and return the object itself, so calls chain even on a temporary.
    Object& Text(const char* key, std::string_view value) { return Raw(key, Quoted(value)); }
    Object& Flag(const char* key, bool value) { return Raw(key, value ? "true" : "false"); }
    Object& Number(const char* key, int value) { return Raw(key, std::to_string(value)); }
    // The value goes in as it stands, so it must already be JSON, such as what Done or List
    // returns. A repeated key is not noticed.
    Object& Raw(const char* key, const std::string& value)
    {
        // An empty body means this is the first pair, which takes no comma: "a": "x" and then "b":
        // 2 give "a": "x", "b": 2.
        body_ += (body_.empty() ? "" : ", ") + Quoted(key) + ": " + value;
        return *this;
    }
    // The braces go on a copy, so the body stays open to more pairs; with no pairs the result is
    // {}.
    std::string Done() const { return "{" + body_ + "}"; }

private:
    std::string body_;
};

// The row count is deduced from the array's type, so a table that grows needs no change here, but
// a pointer does not match.
template <typename Row, std::size_t N, typename Describe>
std::string List(const Row (&rows)[N], Describe describe)
{
    std::string out = "[";
    // The separator goes before each row, which leaves no trailing comma; JSON does not allow one.
    for (std::size_t i = 0; i < N; ++i)
        out += (i == 0 ? "\n    " : ",\n    ") + describe(rows[i]).Done();
    return out + "\n  ]";
}

Object Look(const behaviour::BoxLook& look)
{
    // The chain yields a reference to a temporary; returning by value copies it out before the
    // temporary goes.
    return Object().Text("caption", look.caption).Text("button", look.button).Text("icon", look.icon);
}

} // namespace

int main()
{
    using namespace behaviour;
    Object table;
    // The texts below are written with these marks unexpanded, so the reader puts in its own
    // values.
    table.Raw("stand_ins", Object()
                               .Text("{decimal}", "the decimal symbol of the user's locale")
                               .Text("{title}", "the application title")
                               .Text("{resource}", "the name of the form description looked for")
                               .Done());
    table.Raw("command_results", List(kCommandResults, [](const CommandResult& r) {
                  return Object()
                      .Text("name", r.name)
                      .Text("first", r.first)
                      .Text("second", r.second)
                      .Text("gcd", r.gcd)
                      .Text("lcm", r.lcm);
              }));
    table.Raw("error_boxes", List(kErrorBoxes, [](const ErrorBox& r) {
                  return Object()
                      .Text("name", r.name)
                      .Text("first", r.first)
                      .Text("second", r.second)
                      .Text("button", r.button)
                      .Text("text", r.text);
              }));
    table.Raw("command_error_look", Look(kCommandErrorLook).Done());
    table.Raw("startup_error_look", Look(kStartupErrorLook).Done());
    table.Text("missing_description_text", kMissingDescriptionText);
    // The outcome is written as the text OutcomeName gives for it, not as its raw value.
    table.Raw("keys", List(kKeys, [](const Key& r) {
                  return Object()
                      .Text("name", r.name)
                      .Text("on", r.on)
                      .Text("keys", r.keys)
                      .Text("outcome", OutcomeName(r.outcome))
                      .Text("target", r.target)
                      .Text("text", r.text);
              }));
    table.Text("copy_item", kCopyItem);
    table.Text("copy_exact_item", kCopyExactItem);
    table.Raw("result_box_menus", List(kResultBoxMenus, [](const ResultBoxMenu& r) {
                  return Object()
                      .Text("name", r.name)
                      .Text("box", r.box)
                      .Text("first", r.first)
                      .Text("second", r.second)
                      .Text("exact", r.exact);
              }));
    table.Raw("sequences", List(kSequences, [](const Sequence& r) {
                  return Object()
                      .Text("name", r.name)
                      .Text("first", r.first)
                      .Text("second", r.second)
                      .Text("on", r.on)
                      .Text("steps", r.steps)
                      .Text("menu", r.menu)
                      .Text("under", r.under)
                      .Text("focus", r.focus)
                      .Number("boxes", r.boxes)
                      .Text("box", r.box)
                      .Text("result", r.result)
                      .Number("announced", r.announced)
                      .Text("edit1", r.edit1);
              }));
    table.Raw("titles",
              List(kTitles, [](const Title& r) { return Object().Text("file", r.file).Text("title", r.title); }));
    const std::string out = table.Done() + "\n";
    // A write may only reach the stream's buffer, so the flush is checked too: either failing
    // makes the exit code 1.
    return std::fwrite(out.data(), 1, out.size(), stdout) == out.size() && std::fflush(stdout) == 0 ? 0 : 1;
}
