/*
 * Hands the command line to EntradaPrograma and ends the process with the code it returns.
 */
#include "app/Programa.h"

int main(int argc, char **argv) { return EntradaPrograma(argc, argv); }
