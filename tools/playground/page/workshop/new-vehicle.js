// "New vehicle…": a vehicle from nothing. The author gives a name and a type (the types the
// running plug-in's menu lists, in its order), and a complete entry is written at the end of
// "Vehicles", laid out as the file around it, as one edit: it spawns at once, its body chosen
// for placing, and Undo takes it away.
import { $ } from '../dom.js';
import { currentLoad } from '../load.js';
import { showProblems } from '../panel.js';
import { exampleConfig, workspace } from '../workspace.js';
import { applyTextEdit } from './edits.js';
import { withNewVehicle } from './new-entry.js';
import { showPart } from './selection.js';

// The dialog: a name and a type, asked again while the name is taken.
let dialog = null;
function makeDialog() {
    dialog = document.createElement('dialog');
    dialog.id = 'newVehicle';
    dialog.innerHTML = `<form method="dialog">
        <h3>New vehicle</h3>
        <label>name <input id="newVehicleName" autocomplete="off"></label>
        <label>type <select id="newVehicleType"></select></label>
        <div id="newVehicleProblem" class="problem"></div>
        <div class="buttons"><button type="button" id="newVehicleCancel">Cancel</button> <button id="newVehicleMake" value="make">Make</button></div>
    </form>`;
    document.body.append(dialog);
    // Cancel is no submit button, so Enter in the name makes the vehicle.
    $('newVehicleCancel').addEventListener('click', () => dialog.close('cancel'));
    dialog.querySelector('form').addEventListener('submit', (event) => {
        if (event.submitter?.value !== 'make') return;
        const name = $('newVehicleName').value;
        const problem = nameProblem(name);
        if (problem) {
            // Asked again: the dialog stays with the name to mend.
            event.preventDefault();
            $('newVehicleProblem').textContent = problem;
            $('newVehicleName').focus();
        }
    });
    dialog.addEventListener('close', () => {
        if (dialog.returnValue === 'make') makeVehicle($('newVehicleName').value, $('newVehicleType').value);
    });
}

function nameProblem(name) {
    if (name.trim() === '') return 'Give the vehicle a name.';
    const taken = workspace.parsed()?.Config?.Vehicles;
    if (taken && Object.prototype.hasOwnProperty.call(taken, name)) return `"${name}" is already a vehicle of the file: choose another name.`;
    return null;
}

export function askNewVehicle() {
    // The types as the running plug-in lists them, in its menu's order.
    const types = currentLoad()?.menu() ?? [];
    if (!types.length) {
        showProblems('A new vehicle needs the plug-in running', ['Press Reload, then New vehicle\u2026 again.']);
        return;
    }
    if (!dialog) makeDialog();
    const select = $('newVehicleType');
    const chosen = select.value;
    select.replaceChildren(...types.map((t) => {
        const option = document.createElement('option');
        option.value = t.type;
        option.textContent = `${t.row} (${t.type})`;
        return option;
    }));
    if (types.some((t) => t.type === chosen)) select.value = chosen;
    $('newVehicleName').value = '';
    $('newVehicleProblem').textContent = '';
    dialog.returnValue = '';
    dialog.showModal();
}

async function makeVehicle(name, type) {
    const made = withNewVehicle(workspace.text, name, type, exampleConfig);
    if (made.problem) {
        showProblems(`${workspace.shownAs}: no new vehicle`, [made.problem]);
        return;
    }
    // The body chosen, so its handle and fields are there as the vehicle stands.
    Object.assign(workspace.selection, { vehicle: name, key: 'attachOffsets', index: null, handle: null });
    await applyTextEdit(made.text, `made "${name}", a new ${type}`, name);
    showPart();
}
