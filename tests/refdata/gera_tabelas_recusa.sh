#!/bin/sh
# gera_tabelas_recusa.sh PYTHON GENERATOR KIND FILE.tab LINE: the generator, given the bad
# file as the table of KIND (composicoes, derivacao or sondas) beside the good ones, must
# stop with status 1 and name FILE.tab:LINE:, writing no output.
saida=$(mktemp -u)
tabelas=$(dirname "$2")/../tabelas
c=$tabelas/composicoes_ma.tab; d=$tabelas/derivacao_mg.tab; s=$tabelas/sondas_plano.tab
case "$3" in
  composicoes) c=$4 ;;
  derivacao) d=$4 ;;
  sondas) s=$4 ;;
esac
msg=$("$1" "$2" "$saida" "$c" "$d" "$s" 2>&1)
rc=$?
echo "$msg"
[ "$rc" -eq 1 ] || { echo "status $rc, expected 1"; exit 1; }
[ ! -e "$saida" ] || { rm -f "$saida"; echo "output written"; exit 1; }
case "$msg" in
  *"$4:$5:"*) exit 0 ;;
  *) echo "no $4:$5: in the message"; exit 1 ;;
esac
