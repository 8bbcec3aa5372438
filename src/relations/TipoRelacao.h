#pragma once
// The kinds of account the relation screens relate: revenue fichas, expense categories used
// by education expense, revenue deductions.
enum class TipoRelacao { Receita, Despesa, Deducao };
using TipoRelacao2021 = TipoRelacao;
