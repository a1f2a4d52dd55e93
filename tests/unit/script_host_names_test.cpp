// The decorated names the plug-in binds the script host by, read back by an independent
// demangler (llvm-undname) and compared with the host's documented signatures; and the
// stand-in host library exports exactly these names.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "platform/windows/ScriptHostNames.h"

namespace {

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

// The function's own name: what a decorated name holds between '?' and "@@".
std::string FunctionOf(const std::string& decorated) {
    return decorated.substr(1, decorated.find("@@") - 1);
}

std::string Demangle(const std::string& decorated) {
    const std::string input = ::testing::TempDir() + "/script-host-name.txt";
    std::ofstream(input) << decorated << "\n";
    FILE* pipe = popen(("llvm-undname < '" + input + "' 2>&1").c_str(), "r");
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
    for (const char* decorated : scripthost::kAllExports) {
        const std::string function = FunctionOf(decorated);
        functions.insert(function);
        const auto documented = kDocumentedSignatures.find(function);
        ASSERT_NE(documented, kDocumentedSignatures.end()) << function << " is not a host function";
        EXPECT_EQ(Demangle(decorated), documented->second) << decorated;
    }
    EXPECT_EQ(functions.size(), kDocumentedSignatures.size()) << "every function, once";
}

TEST(ScriptHostNames, TheStandInHostLibraryExportsExactlyThem) {
    // tests/unit/ -> the checkout's root.
    const std::string root = std::regex_replace(__FILE__, std::regex("tests/unit/[^/]*$"), "");
    std::ifstream def(root + "standin/windows/ScriptHookRDR2.def");
    ASSERT_TRUE(def.is_open()) << root;
    std::multiset<std::string> exported;
    const std::regex quoted("^\\s*\"(\\?[^\"]+)\"");
    std::string line;
    while (std::getline(def, line)) {
        std::smatch match;
        if (std::regex_search(line, match, quoted)) {
            exported.insert(match[1].str());
        }
    }
    const std::multiset<std::string> names(std::begin(scripthost::kAllExports),
                                           std::end(scripthost::kAllExports));
    EXPECT_EQ(exported, names);
}

}  // namespace
