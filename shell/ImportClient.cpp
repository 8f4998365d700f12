#include "shell/ImportClient.h"

namespace tw::import {

namespace {
using client::Member;
const Member kSetReturnText{"setReturnText", 1};
const Member kSetMyCase{"setMyCase", 1};
const Member kGoConvertRtf{"goConvertRTF", 0};
const Member kGetReturnType{"getReturnType", 0};
const Member kGetReturnText{"getReturnText", 0};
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
    return client::value(import, kGetReturnType).toInt();
}

QString resultText(QObject* import)
{
    return client::value(import, kGetReturnText).toString();
}

client::Contract contract()
{
    return {kProgId, {kSetReturnText, kSetMyCase, kGoConvertRtf, kGetReturnType, kGetReturnText}};
}

} // namespace tw::import
