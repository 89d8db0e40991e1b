// SPDX-License-Identifier: MIT
// The floor the page's start-up is measured against: a minimal module that shows one label in
// a box of the window's size and says it is ready, as the program's page does once its form is.
#include <emscripten.h>

EM_JS(void, nodnok_floor_show, (), {
    const form = document.createElement('div');
    form.className = 'form';
    form.style.width = '307px';
    form.style.height = '300px';
    const label = document.createElement('div');
    label.className = 'label';
    label.textContent = 'Введите 2 целых числа:';
    form.append(label);
    document.getElementById('screen').append(form);
    document.documentElement.dataset.nodnokReady = 'true';
    requestAnimationFrame(function() {
        setTimeout(
            function() { document.documentElement.dataset.nodnokReadyAt = String(performance.now()); }, 0);
    });
});

int main()
{
    nodnok_floor_show();
    return 0;
}
