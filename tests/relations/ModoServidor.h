#pragma once
// A fixture's installation put in server mode, as two users on two machines use it: its
// main data module is made again and reaches the exercise through the server on
// TestDatabase::serverHost() (the folder opened to the server's own user).
#include "data/Dm.h"

#include "../data/InstalacaoTeste.h"
#include "TestDatabase.h"

#include <memory>

// False when the module made again does not reach the database through the server.
inline bool passaAoServidor(InstalacaoTeste &inst, int ano, TContexto &ctx, std::unique_ptr<Tdm> &dm)
{
    dm.reset();
    inst.exercicio.connectionString(TestDatabase::Engine::Server); // opens the folder to the server
    inst.usaServidor(ano, TestDatabase::serverHost(), TestDatabase::serverPassword());
    dm = std::make_unique<Tdm>(ctx);
    dm->CadCli->refreshConnection(1);
    return dm->Conexao.connection().params().database.startsWith(TestDatabase::serverHost());
}
