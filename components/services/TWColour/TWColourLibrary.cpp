// The colour picker: one class, clsPicker, whose openPicker shows the
// picker dialog; the inputs and the result live in the library.
#include "PickerState.h"
#include "frmColourPicker.h"

#include "components/common/ComponentLibraryBase.h"
#include "components/common/DllVersion.h"

PickerState& pickerState()
{
    static PickerState state;
    return state;
}

class clsPicker : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE void openPicker()
    {
        frmColourPicker dialog;
        dialog.run();
    }
    Q_INVOKABLE void setAllText(const QString& funcAllText) { pickerState().allText = funcAllText; }
    Q_INVOKABLE void setSelectedText(const QString& funcSelText) { pickerState().selectedText = funcSelText; }
    Q_INVOKABLE void setAppPath(const QString& funcSeTPath) { pickerState().appPath = funcSeTPath; }
    Q_INVOKABLE void setMyColour(qint32 lngsetMyColour) { pickerState().myColour = lngsetMyColour; }
    Q_INVOKABLE int getReturnType() const { return pickerState().returnType; }
    Q_INVOKABLE QString getReturnText() const { return pickerState().returnText; }
    Q_INVOKABLE int getReturnColour() const { return pickerState().myColour; }
};

class TWColourLibrary : public QObject, public tw::ComponentLibraryBase {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.tarnwick.ComponentLibrary/1" FILE "TWColour_meta.json")
    Q_INTERFACES(tw::ComponentLibrary)
public:
    TWColourLibrary()
    {
        addClass(QStringLiteral("clsPicker"), [] { return new clsPicker; });
        addClass(QStringLiteral("clsDLLVersion"), tw::newLibraryVersion);
    }
};

#include "TWColourLibrary.moc"
