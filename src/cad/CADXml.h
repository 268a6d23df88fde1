#pragma once
// Sequential XML storage of the CAD library: nested sections and typed
// values, read back by name or in the order they were written, with a default
// for every value. One UTF-16 document per stream, document element "Root".

#include "cad/CADMath.h"
#include "lib/xml/XMLDocument.h"

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace kelvo::cad {

inline constexpr const char *kCADXmlUnit = "Lib\\CADDocuments\\CADXml";

// Writes when Finish is called; destroying an unfinished writer writes nothing,
// so a failure on the way never leaves a half-written document behind.
class TXmlWriter {
public:
    explicit TXmlWriter(std::ostream *stream);
    // Without a stream: Finish saves to the file (through a temporary beside it).
    static std::unique_ptr<TXmlWriter> ForFile(const std::string &fileName);
    ~TXmlWriter();
    TXmlWriter(const TXmlWriter &) = delete;
    TXmlWriter &operator=(const TXmlWriter &) = delete;

    void BeginSection(const std::string &name);
    void EndSection();
    void WriteBoolean(const std::string &name, bool value);
    void WriteInteger(const std::string &name, int32_t value);
    void WriteFloat(const std::string &name, double value);
    void WriteString(const std::string &name, const std::string &value);
    void WriteColor(const std::string &name, TColor color);
    void WriteVector(const std::string &name, const TVector3 &v);
    // Every section must be closed (assertion otherwise, nothing written).
    void Finish();
    bool Finished() const { return FFinished; }

private:
    TXmlWriter() = default;
    void Init();
    IXMLNodePtr AddValue(const std::string &name);
    std::unique_ptr<TXMLDocument> FDoc;
    std::vector<IXMLNodePtr> FStack;  // current element last
    std::ostream *FStream = nullptr;
    std::string FFileName;
    bool FFinished = false;
};

class TXmlReader {
public:
    // Rewinds the stream and loads it; a stream without an XML document raises EXMLError.
    explicit TXmlReader(std::istream *stream);
    // Convenience for texts held in memory (the copy and paste of shapes).
    static std::unique_ptr<TXmlReader> FromText(const std::string &text);
    ~TXmlReader();

    std::string BeginSection(const std::string &name = std::string());
    void EndSection();
    bool SectionExists(const std::string &name) const;
    bool AtEnd() const;
    std::string GetSectionName() const;
    int SectionDepth() const { return static_cast<int>(FStack.size()); }
    const std::string &LastName() const { return FLastName; }

    bool ReadBoolean(bool def, const std::string &name = std::string());
    int32_t ReadInteger(int32_t def, const std::string &name = std::string());
    TColor ReadColor(TColor def, const std::string &name = std::string());
    std::string ReadString(const std::string &def, const std::string &name = std::string());
    double ReadFloat(const std::string &name, double def);
    TVector3 ReadVector(const TVector3 &def, const std::string &name = std::string());

private:
    TXmlReader() = default;
    struct Section {
        IXMLNodePtr Node;
        std::vector<IXMLNodePtr> Children;  // child elements
        int Cursor = -1;                     // -1: none
    };
    void Load(std::istream &stream);
    void Push(const IXMLNodePtr &node);
    // Positions the cursor (by name when given) and answers the text; false when none.
    bool Take(const std::string &name, std::string &text);
    std::unique_ptr<TXMLDocument> FDoc;
    std::vector<Section> FStack;  // innermost last
    std::string FLastName;
};

} // namespace kelvo::cad
