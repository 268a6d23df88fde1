#include "framework/PrintBase.h"

#include "engine/core/Clima.h"
#include "framework/PathUtils.h"
#include "lib/util/Exceptions.h"

#include <filesystem>
#include <vector>

namespace kelvo::framework {

namespace {
constexpr const char *kUnitPrintBase = "PrintBase";

TArchivePrintDialog &Dialog()
{
    static TArchivePrintDialog dialog;
    return dialog;
}
} // namespace

void SetArchivePrintDialog(TArchivePrintDialog Value) { Dialog() = std::move(Value); }

const TArchivePrintDialog &GetArchivePrintDialog() { return Dialog(); }

std::string TPrintBase::GetTemplateName()
{
    Assert(false, kUnitPrintBase, "TPrintBase.GetTemplateName is abstract");
    return {};
}

void TPrintBase::CreateReport() { Assert(false, kUnitPrintBase, "TPrintBase.CreateReport is abstract"); }

std::string TPrintBase::GetFooterCopyright() const { return "Elaborato con Tessaril Kelvo"; }

void TPrintBase::AfterConstruction() { TemplateFile = TemplatePath(GetTemplateName()); }

namespace {
// The data folder's templates first, then the program folder's: an
// administrator who points KELVO_DATA_DIR at the licensed tables need not
// copy the templates too.
std::vector<std::filesystem::path> TemplateFolders()
{
    std::vector<std::filesystem::path> r;
    for (const std::string &folder : {engine::GetDataFolder(), TPathUtils::ApplicationFolder()})
        if (!folder.empty()) r.push_back(std::filesystem::path(folder) / "Template");
    return r;
}
} // namespace

std::string TemplateFolder()
{
    const std::vector<std::filesystem::path> folders = TemplateFolders();
    if (folders.empty()) return "Template";
    std::error_code error;
    for (const std::filesystem::path &f : folders)
        if (std::filesystem::is_directory(f, error)) return f.string();
    return folders.back().string();
}

std::string TemplatePath(const std::string &Name)
{
    std::error_code error;
    for (const std::filesystem::path &f : TemplateFolders())
        if (std::filesystem::is_regular_file(f / Name, error)) return (f / Name).string();
    return (std::filesystem::path(TemplateFolder()) / Name).string();
}

} // namespace kelvo::framework
