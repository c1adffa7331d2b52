// The JSON reader: a document walked to every value, each read as every type.
#include "FuzzInput.h"

#include "marketdata/parsing/JsonReader.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

// Reads the value with every accessor, each inside fuzz::parse so that a UserFacingError is a fine
// outcome, then walks into objects and arrays; any other exception, or a broken property, ends the
// run as a finding.
void readEveryWay(const JsonReader &reader, int depth)
{
    fuzz::parse([&] { reader.text(); });
    fuzz::parse([&] { reader.number(); });
    fuzz::parse([&] { reader.integer(); });
    fuzz::parse([&] { reader.textList(); });
    fuzz::parse([&] { reader.optionalText(); });
    fuzz::parse([&] { reader.optionalNumber(); });
    // exactJsonInteger may give a value only for a JSON number; a string, bool, null or container
    // that yields one breaks the property.
    if (const std::optional<qint64> exact = exactJsonInteger(reader.value()))
        fuzz::require(reader.value().isDouble(), "only a number is an integer");
    // Caps recursion on deeply nested input: a value at depth 33 or more is still read every way,
    // but its members are not visited.
    if (depth > 32)
        return;
    if (reader.value().isObject()) {
        for (const QString &key : reader.value().toObject().keys())
            readEveryWay(reader[key], depth + 1);
        fuzz::parse([&] { reader[QStringLiteral("no such key")].text(); });
    } else if (reader.value().isArray()) {
        const qsizetype size = reader.value().toArray().size();
        // The loop runs to i == size, so at(size) also tests the index one past the last element;
        // an empty array still tests at(0).
        for (qsizetype i = 0; i <= size; ++i) // one past the end as well
            readEveryWay(reader.at(i), depth + 1);
    } else {
        // Indexing a scalar by key or by position must fail only with a UserFacingError, if it
        // fails at all.
        fuzz::parse([&] { reader[QStringLiteral("key")]; });
        fuzz::parse([&] { reader.at(0); });
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The document call is inside fuzz::parse too, so bytes the reader rejects as JSON end the run
    // normally.
    fuzz::parse([&] { readEveryWay(JsonReader::document(fuzz::bytes(data, size)), 0); });
    return 0;
}
