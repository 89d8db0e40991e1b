// SPDX-License-Identifier: MIT
// Any bytes as a form description. The reading may only end in a tree or in EReadError with a
// message, and never takes more than a pass over the input; what the XML reader makes of the
// bytes must agree with Qt's QXmlStreamReader where Qt is built in (NODNOK_FUZZ_QT): a document
// ours reads, Qt must read to the same elements, attributes and text (so one Qt refuses, ours
// must refuse). With
// NODNOK_FUZZ_BOTH_WAYS set, a document Qt reads must also be read by ours, or be refused as
// something it says it does not read (a DOCTYPE, another encoding, ...).
#include "check.h"

#include "forms/formmodel.h"
#include "forms/formreader.h"
#include "forms/xmlreader.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#if NODNOK_FUZZ_QT
#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>
#endif

namespace {

// The tokens as one text, each opened by a byte no document can hold (the reader refuses every
// control character but tab, CR and LF), so two documents agree exactly when their texts do.
constexpr char kStart = '\x01';
constexpr char kEnd = '\x02';
constexpr char kText = '\x03';
constexpr char kAttribute = '\x04';
constexpr char kValue = '\x05';

struct Reading {
    bool ok = false;
    std::string tokens;
    std::string problem;
};

Reading ReadOurs(std::string_view input)
{
    Reading reading;
    try {
        forms::xml::Reader reader(input);
        for (;;) {
            const auto token = reader.Next();
            if (token == forms::xml::Reader::Token::kEndDocument)
                break;
            if (token == forms::xml::Reader::Token::kText) {
                (reading.tokens += kText) += reader.Text();
                continue;
            }
            (reading.tokens += token == forms::xml::Reader::Token::kStartElement ? kStart : kEnd) += reader.Name();
            if (token != forms::xml::Reader::Token::kStartElement)
                continue;
            for (const forms::xml::Attribute& attribute : reader.Attributes())
                (((reading.tokens += kAttribute) += attribute.name) += kValue) += attribute.value;
        }
        reading.ok = true;
    } catch (const forms::xml::EXmlError& error) {
        reading.problem = error.Message();
    } catch (...) {
        fuzz::Fail("the XML reader let through something that is not an EXmlError", input);
    }
    return reading;
}

#if NODNOK_FUZZ_QT
std::string Printable(std::string_view tokens)
{
    std::string text;
    for (const char c : tokens) {
        switch (c) {
        case kStart:
            text += " <";
            break;
        case kEnd:
            text += " </";
            break;
        case kText:
            text += " text:";
            break;
        case kAttribute:
            text += " @";
            break;
        case kValue:
            text += '=';
            break;
        case '\n':
            text += "\\n";
            break;
        default:
            text += c;
            break;
        }
    }
    return text;
}

Reading ReadQt(std::string_view input)
{
    Reading reading;
    QXmlStreamReader reader(QByteArray(input.data(), static_cast<qsizetype>(input.size())));
    // Names are compared as written; ours takes no namespaces (no colon in a name) anyway.
    reader.setNamespaceProcessing(false);
    std::string text;
    int depth = 0;
    auto flush = [&] {
        if (!text.empty())
            (reading.tokens += kText) += text;
        text.clear();
    };
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            flush();
            (reading.tokens += kStart) += reader.qualifiedName().toUtf8().toStdString();
            for (const QXmlStreamAttribute& attribute : reader.attributes())
                (((reading.tokens += kAttribute) += attribute.qualifiedName().toUtf8().toStdString()) += kValue) +=
                    attribute.value().toUtf8().toStdString();
            ++depth;
            break;
        case QXmlStreamReader::EndElement:
            flush();
            (reading.tokens += kEnd) += reader.qualifiedName().toUtf8().toStdString();
            --depth;
            break;
        case QXmlStreamReader::Characters:
            // Runs split at comments and CDATA sections are one run for ours.
            if (depth > 0)
                text += reader.text().toUtf8().toStdString();
            break;
        default:
            break;
        }
    }
    reading.ok = !reader.hasError();
    if (!reading.ok)
        reading.problem = reader.errorString().toStdString();
    return reading;
}
#endif

} // namespace

namespace {

// A tree read whole is the form model, or an EReadError with a message; a model's tab order
// names each control that takes the focus once, and no label.
void CheckModel(std::string_view input, const std::string& class_name)
{
    namespace model = forms::model;
    try {
        const model::Form form = model::Read(input, class_name, [](std::string_view) { return std::nullopt; });
        std::vector<bool> seen(form.controls.size());
        for (std::size_t index : form.tab_order) {
            fuzz::Check(index < form.controls.size() && !seen[index], "a tab order outside the controls", input);
            seen[index] = true;
            fuzz::Check(!std::holds_alternative<model::Label>(form.controls[index]), "a label in the tab order", input);
        }
    } catch (const forms::EReadError& error) {
        fuzz::Check(!error.Message().empty(), "an empty message from the model", input);
    } catch (...) {
        fuzz::Fail("the model let through something that is not an EReadError", input);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const Reading ours = ReadOurs(input);

    try {
        const forms::desc::Document document = forms::desc::Read(input);
        fuzz::Check(ours.ok, "a description was read from a document the XML reader refuses", input);
        fuzz::Check(!document.root.name.empty() && !document.root.class_name.empty(), "a root widget without names",
                    input);
        CheckModel(input, document.class_name);
    } catch (const forms::EReadError& error) {
        const std::string& message = error.Message();
        fuzz::Check(!message.empty(), "an empty message", input);
        // The description is read off the XML as far as it goes, so an XML failure it meets is
        // the first one there is.
        fuzz::Check(dynamic_cast<const forms::xml::EXmlError*>(&error) == nullptr || message == ours.problem,
                    "the description failed otherwise than its XML", input);
    } catch (...) {
        fuzz::Fail("the reading let through something that is not an EReadError", input);
    }

#if NODNOK_FUZZ_QT
    const Reading qt = ReadQt(input);
    if (ours.ok && !qt.ok) {
        std::fprintf(stderr, "Qt: %s\n", qt.problem.c_str());
        fuzz::Fail("a document ours reads and Qt refuses", input);
    }
    if (ours.ok && qt.tokens != ours.tokens) {
        std::fprintf(stderr, "ours: %s\nQt:   %s\n", Printable(ours.tokens).c_str(), Printable(qt.tokens).c_str());
        fuzz::Fail("ours and Qt read the document differently", input);
    }
    // Qt reads some documents that are not well-formed (it drops a control character inside a
    // name, for one), so this way round is only looked at when asked for, to sort what it finds.
    static const bool both_ways = std::getenv("NODNOK_FUZZ_BOTH_WAYS") != nullptr;
    if (both_ways && !ours.ok && qt.ok && ours.problem.find("which this program does not read") == std::string::npos) {
        std::fprintf(stderr, "ours: %s\n", ours.problem.c_str());
        fuzz::Fail("a document Qt reads and ours calls malformed", input);
    }
#endif
    return 0;
}
