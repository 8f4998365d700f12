#include "shell/ImportClient.h"

#include "components/common/BuilderClient.h"

namespace tw::import {

namespace {
using client::Member;
const Member kSetReturnText{"setReturnText", 1};
const Member kSetMyCase{"setMyCase", 1};
const Member kGoConvertRtf{"goConvertRTF", 0};
} // namespace

void setSource(QObject* import, const QString& rtf, bool capitalTags)
{
    client::call(import, kSetReturnText, {rtf});
    client::call(import, kSetMyCase, {capitalTags});
}

bool convertRtf(QObject* import)
{
    return client::call(import, kGoConvertRtf).ok;
}

int resultType(QObject* import)
{
    // The result members are those of the builder contract.
    const CallResult r = builderclient::returnType(import);
    return r.ok ? r.value.toInt() : 0;
}

QString resultText(QObject* import)
{
    const CallResult r = builderclient::returnText(import);
    return r.ok ? r.value.toString() : QString();
}

client::Contract contract()
{
    client::Contract c{kProgId, {kSetReturnText, kSetMyCase, kGoConvertRtf}};
    for (const Member& m : builderclient::resultMembers())
        c.members.push_back(m);
    return c;
}

} // namespace tw::import
