#include "clsImport.h"

#include "RtfConvert.h"
#include "platform/Components.h"

namespace {

// Library-wide state: every object sees the same values.
QString returnText;
int returnType = 0;             // 3 (a whole document) after a conversion
bool upperCaseTags = false;
tw::rtf::Converter converter;   // colour table and font state carry over

} // namespace

void clsImport::goConvertRTF()
{
    const tw::rtf::ConvertResult r =
        converter.convert(returnText, QString::fromUtf16(tw::rtf::kImportOptions), upperCaseTags);
    if (!r.ok) {
        tw::raiseCallError(this, r.errorNumber, r.description);
        return;
    }
    setReturnText(r.html);
    returnType = 3;
}

int clsImport::getReturnType() const
{
    return returnType;
}

QString clsImport::getReturnText() const
{
    return returnText;
}

void clsImport::setReturnType(int myReturn)
{
    returnType = myReturn;
}

void clsImport::setReturnText(const QString& myReturn)
{
    returnText = myReturn;
}

void clsImport::setMyCase(bool myCase)
{
    upperCaseTags = myCase;
}
