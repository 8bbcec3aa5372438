// The embedded engine looks for ICU by asking the dynamic loader, one dlopen each, for every
// name ICU has ever had (libicuuc.so.5, .5_2, .52, .4, .4_19, .419, ... up to the installed
// one): about 470 failed dlopen calls in each process that opens a database, each a search of
// every library folder and a fresh map of the loader's cache. That was about half a second of
// every test program. The test programs (they link this support library, which exports this
// dlopen) answer those probes themselves: the name of an ICU library that lies in none of the
// folders the loader searches fails at once, with the loader's own message; an ICU name that
// is there, and every other library, goes to the loader unchanged, so the engine ends up with
// the very ICU it would have found. The programs the tests start (merax, isql-fb, gbak, a
// private server) get the same dlopen from the tests' environment, which preloads this file
// built as a library of its own (libmerax_buscaicu.so).
#include <dirent.h>
#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <glob.h>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

using DlOpen = void *(*)(const char *, int);

DlOpen dlopenDoSistema()
{
    static const DlOpen real = reinterpret_cast<DlOpen>(dlsym(RTLD_NEXT, "dlopen"));
    return real;
}

bool ehNomeIcu(const char *file)
{
    return std::strncmp(file, "libicu", 6) == 0 && std::strchr(file, '/') == nullptr
           && std::strstr(file, ".so") != nullptr;
}

// The folders the loader searches for a bare name: LD_LIBRARY_PATH, those ld.so.conf lists
// (its cache holds what they held when it was built) and the built-in ones.
std::vector<std::string> pastasDoCarregador()
{
    std::vector<std::string> pastas;
    auto partir = [&pastas](const std::string &lista, const char *separadores) {
        std::string::size_type i = 0;
        while (i <= lista.size()) {
            const auto fim = lista.find_first_of(separadores, i);
            const auto parte = lista.substr(i, fim == std::string::npos ? std::string::npos : fim - i);
            if (!parte.empty())
                pastas.push_back(parte);
            if (fim == std::string::npos)
                break;
            i = fim + 1;
        }
    };
    if (const char *ld = std::getenv("LD_LIBRARY_PATH"))
        partir(ld, ":;");
    std::vector<std::string> confs{"/etc/ld.so.conf"};
    for (std::size_t k = 0; k < confs.size() && k < 64; ++k) {
        std::ifstream in(confs[k]);
        std::string linha;
        while (std::getline(in, linha)) {
            const auto comeco = linha.find_first_not_of(" \t");
            if (comeco == std::string::npos || linha[comeco] == '#')
                continue;
            linha = linha.substr(comeco);
            if (linha.rfind("include", 0) == 0) {
                const auto padrao = linha.substr(linha.find_first_not_of(" \t", 7));
                glob_t g{};
                if (glob(padrao.c_str(), 0, nullptr, &g) == 0)
                    for (std::size_t j = 0; j < g.gl_pathc; ++j)
                        confs.emplace_back(g.gl_pathv[j]);
                globfree(&g);
            } else {
                partir(linha, " \t:,");
            }
        }
    }
    for (const char *p :
         {"/lib", "/usr/lib", "/lib64", "/usr/lib64", "/lib/x86_64-linux-gnu", "/usr/lib/x86_64-linux-gnu"})
        pastas.emplace_back(p);
    return pastas;
}

struct IcuInstalado
{
    std::unordered_set<std::string> nomes;
    std::string primeiraPasta;

    IcuInstalado()
    {
        const auto pastas = pastasDoCarregador();
        primeiraPasta = pastas.front();
        for (const auto &pasta : pastas) {
            DIR *d = opendir(pasta.c_str());
            if (!d)
                continue;
            while (const dirent *e = readdir(d))
                if (std::strncmp(e->d_name, "libicu", 6) == 0)
                    nomes.insert(e->d_name);
            closedir(d);
        }
    }
};

} // namespace

extern "C" void *dlopen(const char *file, int mode)
{
    const DlOpen real = dlopenDoSistema();
    if (file && ehNomeIcu(file)) {
        static const IcuInstalado icu;
        if (icu.nomes.count(file) == 0) // fails as the search would, without the search
            return real((icu.primeiraPasta + '/' + file).c_str(), mode);
    }
    return real(file, mode);
}
