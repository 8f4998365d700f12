/*
 * Drives one conversion. setSource stores the text and the tag case, convertRtf runs the
 * conversion, and resultType and resultText read what it left, those two through the shared
 * members.
 */
#include "components/common/ImportClient.h"

#include "components/common/SharedMembersClient.h"

namespace tw::import {

namespace {
using client::Member;
const Member kSetReturnText{"setReturnText", 1};
const Member kSetMyCase{"setMyCase", 1};
const Member kGoConvertRtf{"goConvertRTF", 0};
} // namespace

void setSource(QObject* import, const QString& rtf, bool capitalTags)
{
    // Both setter results are discarded, so a failed set is not reported.
    client::call(import, kSetReturnText, {rtf});
    client::call(import, kSetMyCase, {capitalTags});
}

bool convertRtf(QObject* import)
{
    return client::call(import, kGoConvertRtf).ok;
}

int resultType(QObject* import)
{
    const CallResult r = client::shared::returnType(import);
    // A failed read gives type 0, and in resultText an empty string.
    return r.ok ? r.value.toInt() : 0;
}

QString resultText(QObject* import)
{
    const CallResult r = client::shared::returnText(import);
    return r.ok ? r.value.toString() : QString();
}

client::Contract contract()
{
    return {kProgId,
            {kSetReturnText, kSetMyCase, kGoConvertRtf, client::shared::returnTypeMember(),
             client::shared::returnTextMember()}};
}

} // namespace tw::import
