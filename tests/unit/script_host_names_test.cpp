// The decorated names the plug-in imports the script host's functions by, as the one list
// of them (src/platform/windows/ScriptHookRDR2.def) writes them: read back by an independent
// demangler (llvm-undname) and compared with the host's documented signatures.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace unit_script_host_names {

// The host's functions as its documentation declares them (HMODULE is a pointer to
// struct HINSTANCE__, DWORD an unsigned long, WORD, BYTE and BOOL unsigned short, unsigned
// char and int, UINT64 an unsigned __int64), in the demangler's spelling.
const std::map<std::string, std::string> kDocumentedSignatures = {
    {"scriptRegister", "void __cdecl scriptRegister(struct HINSTANCE__*, void (__cdecl *)(void))"},
    {"scriptRegisterAdditionalThread",
     "void __cdecl scriptRegisterAdditionalThread(struct HINSTANCE__*, void (__cdecl *)(void))"},
    {"scriptUnregister", "void __cdecl scriptUnregister(struct HINSTANCE__*)"},
    {"scriptWait", "void __cdecl scriptWait(unsigned long)"},
    {"keyboardHandlerRegister",
     "void __cdecl keyboardHandlerRegister(void (__cdecl *)(unsigned long, unsigned short, "
     "unsigned char, int, int, int, int))"},
    {"keyboardHandlerUnregister",
     "void __cdecl keyboardHandlerUnregister(void (__cdecl *)(unsigned long, unsigned short, "
     "unsigned char, int, int, int, int))"},
    {"nativeInit", "void __cdecl nativeInit(unsigned __int64)"},
    {"nativePush64", "void __cdecl nativePush64(unsigned __int64)"},
    {"nativeCall", "unsigned __int64 * __cdecl nativeCall(void)"},
    {"getGlobalPtr", "unsigned __int64 * __cdecl getGlobalPtr(int)"},
};

// One import: the plain name the plug-in declares it by, and the decorated name it is
// imported under.
struct Import {
    std::string plain;
    std::string decorated;
};

std::vector<Import> ReadImports() {
    std::ifstream def(ADDON_SCRIPT_HOST_DEF);
    EXPECT_TRUE(def.is_open()) << ADDON_SCRIPT_HOST_DEF;
    std::vector<Import> imports;
    const std::regex row("^\\s*(\\w+)\\s*==\\s*\"([^\"]+)\"");
    std::string line;
    while (std::getline(def, line)) {
        std::smatch match;
        if (std::regex_search(line, match, row)) {
            imports.push_back({match[1].str(), match[2].str()});
        }
    }
    return imports;
}

// The function's own name: what a decorated name holds between '?' and "@@".
std::string FunctionOf(const std::string& decorated) {
    return decorated.substr(1, decorated.find("@@") - 1);
}
std::string Demangle(const std::string& decorated) {
    // Handed over as an argument, not through a file: a file in the shared temporary folder
    // would be another test run's too, when two run at once.
    if (decorated.find('\'') != std::string::npos) {
        return "(a quote in the name: " + decorated + ")";
    }
    FILE* pipe = popen(("llvm-undname '" + decorated + "' 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        return "(llvm-undname could not be run)";
    }
    std::string output;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        output += buffer;
    }
    if (pclose(pipe) != 0) {
        return "(llvm-undname failed: " + output + ")";
    }
    // It echoes the input, then prints the declaration on the next line.
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line != decorated) {
            return line;
        }
    }
    return "(no output)";
}

TEST(ScriptHostNames, DemangleToTheHostsDocumentedSignatures) {
    std::set<std::string> functions;
    for (const Import& import : ReadImports()) {
        const std::string function = FunctionOf(import.decorated);
        functions.insert(function);
        const auto documented = kDocumentedSignatures.find(function);
        ASSERT_NE(documented, kDocumentedSignatures.end()) << function << " is not a host function";
        EXPECT_EQ(Demangle(import.decorated), documented->second) << import.decorated;
    }
    EXPECT_EQ(functions.size(), kDocumentedSignatures.size()) << "every function, once";
}

// The plug-in declares each function by its plain name, and the stand-in host gives each
// decorated name to its function of the same name: a plain name paired with another
// function's decorated name (nativeInit and nativePush64 share a signature) would call the
// wrong one with no type to tell.
TEST(ScriptHostNames, EachPlainNameIsItsFunctions) {
    const std::vector<Import> imports = ReadImports();
    ASSERT_FALSE(imports.empty());
    for (const Import& import : imports) {
        std::string function = FunctionOf(import.decorated);
        function[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(function[0])));
        EXPECT_EQ(import.plain, "ScriptHost" + function) << import.decorated;
    }
}

}  // namespace unit_script_host_names
