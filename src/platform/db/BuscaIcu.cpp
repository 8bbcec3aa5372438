// The embedded engine looks for ICU by asking the dynamic loader, one dlopen each, for every
// name ICU has ever had (libicuuc.so.5, .5_2, .52, .4, .4_19, .419, ... up to the installed
// one): about 470 failed dlopen calls in each process that opens a database, each a search of
// every library folder and a fresh map of the loader's cache, most of a start-up's time. The
// programs (they link this, and export its dlopen: platform's CMakeLists) answer those probes
// themselves: the name of an ICU library that lies in none of the folders the loader searches
// (nor in the folder of a library already loaded, where an engine installed apart keeps its
// own ICU) fails at once, with the loader's own message; an ICU name that is there, and every
// other library, goes to the loader unchanged, so the engine ends up with the very ICU it
// would have found. When no ICU library is found in those folders at all, every name goes to
// the loader, as without this. The programs the tests start (isql-fb, gbak, a private server)
// get the same dlopen from the tests' environment, which preloads this file built as a
// library of its own (libmerax_buscaicu.so).
#include <dirent.h>
#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <glob.h>
#include <string>
#include <unordered_map>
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

// The folders of the libraries already loaded: an engine installed apart finds its own ICU
// there through its run path, which a name passed on from here no longer has.
std::vector<std::string> pastasCarregadas()
{
    std::vector<std::string> pastas;
    dl_iterate_phdr(
        [](dl_phdr_info *info, std::size_t, void *dados) {
            const std::string nome = info->dlpi_name ? info->dlpi_name : "";
            const auto barra = nome.rfind('/');
            if (barra != std::string::npos && barra > 0)
                static_cast<std::vector<std::string> *>(dados)->push_back(nome.substr(0, barra));
            return 0;
        },
        &pastas);
    return pastas;
}

void listaIcu(const std::string &pasta, const std::function<void(const char *)> &achou)
{
    DIR *d = opendir(pasta.c_str());
    if (!d)
        return;
    while (const dirent *e = readdir(d))
        if (std::strncmp(e->d_name, "libicu", 6) == 0)
            achou(e->d_name);
    closedir(d);
}

struct IcuInstalado
{
    std::unordered_set<std::string> nomes; // in the folders the loader searches
    std::unordered_map<std::string, std::string> soJunto; // only beside a loaded library: its path
    std::string primeiraPasta;

    IcuInstalado()
    {
        const auto pastas = pastasDoCarregador();
        primeiraPasta = pastas.front();
        std::unordered_set<std::string> lidas; // each folder read once
        for (const auto &pasta : pastas)
            if (lidas.insert(pasta).second)
                listaIcu(pasta, [this](const char *nome) { nomes.insert(nome); });
        for (const auto &pasta : pastasCarregadas())
            if (lidas.insert(pasta).second)
                listaIcu(pasta, [this, &pasta](const char *nome) {
                    if (nomes.count(nome) == 0)
                        soJunto.emplace(nome, pasta + '/' + nome);
                });
    }
};

} // namespace

extern "C" void *dlopen(const char *file, int mode)
{
    const DlOpen real = dlopenDoSistema();
    if (file && ehNomeIcu(file)) {
        static const IcuInstalado icu;
        if (icu.nomes.empty() && icu.soJunto.empty())
            return real(file, mode); // no ICU found: the loader's own search
        if (const auto junto = icu.soJunto.find(file); junto != icu.soJunto.end())
            return real(junto->second.c_str(), mode);
        if (icu.nomes.count(file) == 0) // fails as the search would, without the search
            return real((icu.primeiraPasta + '/' + file).c_str(), mode);
    }
    return real(file, mode);
}
