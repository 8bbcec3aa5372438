#include "app/Programa.h"

#include "core/AppException.h"
#include "core/Aplicacao.h"

int main(int argc, char **argv)
{
    TAplicacao app(argc, argv);
    if (core::exibeErroInternoSeSolicitado(argc, argv))
        return 3;
    core::instalaSinaisFatais(true);
    return ExecutaPrograma(app.arguments());
}
