#pragma once
// The model's reading of a tag in the terms of tests/support/TagStates.h,
// so the two readings compare: names as written, values without quotes.
#include "model/TagReader.h"
#include "tests/support/TagStates.h"

inline tagstates::Tag readerAsStates(QStringView tag, const tw::TagSpan& span)
{
    tagstates::Tag read;
    auto piece = [&](tw::TextRange r) { return tag.mid(r.first, r.second - r.first).toString(); };
    read.name = piece(span.name);
    for (const tw::TagAttribute& a : span.attributes) {
        tagstates::Attribute attribute{piece(a.name), std::nullopt, QChar()};
        if (a.value) {
            QString value = piece(*a.value);
            if (!value.isEmpty() && (value.front() == u'"' || value.front() == u'\'')) {
                attribute.quote = value.front();
                value = value.mid(1, value.size() - 2);
            }
            attribute.value = value;
        }
        read.attributes.append(attribute);
    }
    read.selfClosing = span.closingSlash.has_value();
    read.end = span.closed ? span.end : -1;
    return read;
}
