// SPDX-License-Identifier: MIT
// The decimal symbol of the user's first language, by Intl. Kept once formed (Intl's first number format
// costs a page about as much as the rest of its start); a change of language makes it be formed
// again.
mergeInto(LibraryManager.library, {
  $NodnokLocale__postset: 'NodnokLocale.watch();',
  $NodnokLocale: {
    symbol: null,
    read: function () {
      var symbol = '';
      try {
        // The user's first language for pages, which is what a person sets for a site; the
        // browser's own language where none is given.
        var languages = typeof navigator !== 'undefined' && navigator.languages ? navigator.languages : [];
        var part = new Intl.NumberFormat(languages.length ? languages[0] : undefined).formatToParts(1.5)
          .find(function (p) { return p.type === 'decimal'; });
        symbol = part ? part.value : '';
      } catch (e) {
        symbol = '';
      }
      NodnokLocale.symbol = symbol;
      return symbol;
    },
    watch: function () {
      if (typeof window === 'undefined') return;
      window.addEventListener('languagechange', function () { NodnokLocale.symbol = null; });
    }
  },
  nodnok_intl_decimal_symbol__deps: ['$NodnokLocale', 'malloc'],
  nodnok_intl_decimal_symbol: function () {
    var symbol = NodnokLocale.symbol !== null ? NodnokLocale.symbol : NodnokLocale.read();
    var size = lengthBytesUTF8(symbol) + 1;
    var bytes = _malloc(size);
    stringToUTF8(symbol, bytes, size);
    return bytes;
  }
});
