#pragma once
// The small object model the containers stream: objects that know their class,
// classes registered by name so that a stream can create them again, persistent
// objects that describe their properties to a filer, the carrier that streams
// a persistent object in the binary component form, and the string list that
// maps copy to and from.

#include "lib/containers/Streams.h"
#include "lib/util/Exceptions.h"

#include <functional>
#include <string>
#include <vector>

namespace kelvo::containers {

class TObject;
class TVariableStream;

// "Class %s not found" when a stream names a class that is not registered.
class EClassNotFound : public kelvo::Exception {
public:
    using Exception::Exception;
};

// A class reference. Every instance is known to the process for as long as it
// runs, so that a class reference read back from a stream can be checked.
struct TClassInfo {
    using Factory = TObject *(*)();
    using ExtraProc = void (*)(TObject &, TVariableStream &);

    TClassInfo(const char *name, const TClassInfo *parent, Factory create,
               ExtraProc saveExtra = nullptr, ExtraProc loadExtra = nullptr);

    const char *Name;
    const TClassInfo *Parent;  // nullptr only for TObject
    Factory Create;            // nullptr for classes that cannot be made from a stream
    // The class's own "MapSaveExtra" and "MapLoadExtra": extra data written
    // after an object's streamed form (not inherited: each class in the chain
    // writes its own part).
    ExtraProc SaveExtra;
    ExtraProc LoadExtra;

    bool InheritsFrom(const TClassInfo *other) const;
    // True when info is one of the process's class references.
    static bool IsKnown(const void *info);
};

class TObject {
public:
    virtual ~TObject() = default;
    static const TClassInfo ClassInfo;
    virtual const TClassInfo *ClassType() const { return &ClassInfo; }
    std::string ClassName() const { return ClassType()->Name; }
};

// Registration by name, for streaming persistent objects.
void RegisterClass(const TClassInfo &info);
void UnregisterClass(const TClassInfo &info);
// nullptr when no class of that name is registered.
const TClassInfo *GetClass(const std::string &name);
// Raises EClassNotFound "Class %s not found".
const TClassInfo &FindClass(const std::string &name);

class TReader;
class TWriter;

// What a persistent object tells about its properties when it is written or
// read: each property has a name, a reader and a writer.
class TFiler {
public:
    virtual ~TFiler() = default;
    virtual void DefineProperty(const std::string &name, const std::function<void(TReader &)> &readData,
                                const std::function<void(TWriter &)> &writeData, bool hasData) = 0;
    virtual void DefineBinaryProperty(const std::string &name, const std::function<void(TStream &)> &readData,
                                      const std::function<void(TStream &)> &writeData, bool hasData) = 0;
};

class TPersistent : public TObject {
public:
    static const TClassInfo ClassInfo;
    const TClassInfo *ClassType() const override { return &ClassInfo; }

    // Default: source.AssignTo(*this), which fails with
    // "Cannot assign a <source class> to a <this class>" (EConvertError).
    virtual void Assign(const TPersistent *source);
    virtual void DefineProperties(TFiler &) {}
    virtual void AssignTo(TPersistent &dest) const;

protected:
    [[noreturn]] void AssignError(const TPersistent *source) const;
};

// Value writer and reader of the binary component form.
class TWriter {
public:
    explicit TWriter(TStream &stream) : stream_(stream) {}
    void WriteInteger(int64_t value);
    void WriteBoolean(bool value);
    void WriteFloat(double value);
    void WriteString(const std::string &value);  // UTF-8
    void WriteListBegin();
    void WriteListEnd();
    void WriteBinary(const std::vector<uint8_t> &data);
    void WriteStr(const std::string &value);     // a name: length byte and bytes
    TStream &Stream() { return stream_; }

private:
    void WriteValue(uint8_t type) { stream_.WriteBuffer(&type, 1); }
    TStream &stream_;
};

class TReader {
public:
    explicit TReader(TStream &stream) : stream_(stream) {}
    int64_t ReadInteger();
    bool ReadBoolean();
    double ReadFloat();
    std::string ReadString();
    void ReadListBegin();
    void ReadListEnd();
    bool EndOfList();
    std::vector<uint8_t> ReadBinary();
    std::string ReadStr();
    TStream &Stream() { return stream_; }

private:
    uint8_t ReadValue();
    uint8_t NextValue();
    [[noreturn]] static void PropValueError();
    TStream &stream_;
};

// The carrier: writes and reads the persistent object set as Carried, as the
// only published property of a component of class "TPC".
class TPC {
public:
    TPersistent *Carried = nullptr;
    void WriteToStream(TStream &stream);
    // Fills Carried from the stream; "Invalid stream format" when the stream is
    // not a carrier, "Property %s does not exist" for an unknown property.
    void ReadFromStream(TStream &stream);
};

// A list of texts, each with an object reference it does not own.
class TStringList : public TPersistent {
public:
    static const TClassInfo ClassInfo;
    const TClassInfo *ClassType() const override { return &ClassInfo; }

    int Count() const { return int(items_.size()); }
    int Add(const std::string &text, TObject *object = nullptr);
    void Delete(int index);
    void Clear() { items_.clear(); }
    const std::string &Strings(int index) const;
    TObject *Objects(int index) const;
    void SetObject(int index, TObject *object);

    void Assign(const TPersistent *source) override;
    void DefineProperties(TFiler &filer) override;

private:
    void CheckIndex(int index) const;
    std::vector<std::pair<std::string, TObject *>> items_;
};

} // namespace kelvo::containers
