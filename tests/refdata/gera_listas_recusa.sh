#!/bin/sh
# gera_listas_recusa.sh PYTHON GENERATOR FILE.lst LINE: the generator must stop with
# status 1 and name FILE.lst:LINE:, writing no output.
saida=$(mktemp -u)
msg=$("$1" "$2" "$saida" "$3" 2>&1)
rc=$?
echo "$msg"
[ "$rc" -eq 1 ] || { echo "status $rc, expected 1"; exit 1; }
[ ! -e "$saida" ] || { rm -f "$saida"; echo "output written"; exit 1; }
case "$msg" in
  *"$3:$4:"*) exit 0 ;;
  *) echo "no $3:$4: in the message"; exit 1 ;;
esac
