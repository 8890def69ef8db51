import QtQuick
import QtTest
import HandleModel 1.0

// The four-handle slider model as QML uses it: its rows, the proposals it
// answers move requests with, lists from arrays, and a slider whose
// delegates move handles through it.
TestCase {
    id: test
    name: "HandleModel"

    readonly property int currentValue: 257
    readonly property int minRole: 258
    readonly property int divergesRole: 262
    readonly property int styleRole: 263

    Component {
        id: modelComponent
        HandleModel { first: 0.0; second: 0.0; third: 1.0; fourth: 1.0 }
    }

    SignalSpy { id: proposals; signalName: "changeSliderValue" }
    SignalSpy { id: divergesSpy; signalName: "divergesChanged" }
    SignalSpy { id: stylesSpy; signalName: "stylesChanged" }

    function make() {
        const model = createTemporaryObject(modelComponent, test);
        for (const spy of [proposals, divergesSpy, stylesSpy]) {
            spy.target = model;
            spy.clear();
        }
        return model;
    }
    function row(model, r, role) { return model.data(model.index(r, 0), role); }
    function move(model, r, value, role) {
        return model.setData(model.index(r, 0), value, role === undefined ? currentValue : role);
    }

    function test_a_new_model() {
        const model = make();
        compare(model.rowCount(), 4);
        compare(model.diverges, [false, false, false, false]);
        compare(model.styles, [HandleModel.Stansart, HandleModel.Stansart, HandleModel.Stansart, HandleModel.Stansart]);
        const rows = [];
        for (let r = 0; r < 4; ++r)
            rows.push([row(model, r, 257), row(model, r, 258), row(model, r, 259), row(model, r, 260),
                       row(model, r, 261), row(model, r, 262), row(model, r, 263)]);
        compare(rows, [[0, 0, 1, true, true, false, 0], [0, 0, 1, false, true, false, 0],
                       [1, 0, 1, false, false, false, 0], [1, 0, 1, true, false, false, 0]]);
        compare(row(model, 0, 264), undefined);
    }

    function test_move_requests_are_answered_with_proposals() {
        const model = make();
        model.first = 0.1;
        model.second = 0.4;
        model.third = 0.7;
        model.fourth = 0.9;
        const data = [
            {tag: "inner handle drags its partner", row: 1, value: 0.5, proposal: [0.2, 0.5, 0.7, 0.9]},
            {tag: "partner stops at the start", row: 1, value: 0.1, proposal: [0.0, 0.1, 0.7, 0.9]},
            {tag: "partner stops at the end", row: 2, value: 0.95, proposal: [0.1, 0.4, 0.95, 1.0]},
            {tag: "outer handle alone", row: 3, value: 0.8, proposal: [0.1, 0.4, 0.7, 0.8]},
            {tag: "clamped to the limit", row: 0, value: 0.9, proposal: [0.4, 0.4, 0.7, 0.9]},
        ];
        for (const d of data) {
            proposals.clear();
            verify(!move(model, d.row, d.value), d.tag);
            compare(proposals.count, 1, d.tag);
            const args = proposals.signalArguments[0];
            for (let i = 0; i < 4; ++i)
                fuzzyCompare(args[i], d.proposal[i], 1e-9, d.tag + " " + i);
        }
        compare([model.first, model.second, model.third, model.fourth], [0.1, 0.4, 0.7, 0.9]);
        // Nothing to propose: a value at the limit the handle rests on, another role, another row.
        proposals.clear();
        model.fourth = 1.0;
        verify(!move(model, 3, 1.5));
        verify(!move(model, 1, 0.5, minRole));
        verify(!model.setData(model.index(4, 0), 0.5, currentValue));
        compare(proposals.count, 0);
    }

    function test_diverges_and_styles_from_arrays() {
        const model = make();
        model.diverges = [true, false, true, false];
        compare(divergesSpy.count, 1);
        compare(row(model, 2, divergesRole), true);
        model.first = 0.2; // a moved handle no longer diverges
        compare(model.diverges, [false, false, true, false]);
        compare(divergesSpy.count, 2);

        model.styles = [0, 1, 2, 0, 1, 2];
        compare(model.styles, [HandleModel.Stansart, HandleModel.Black, HandleModel.White, HandleModel.Stansart]);
        model.styles = [2, 2];
        compare(model.styles, [HandleModel.White, HandleModel.White, HandleModel.White, HandleModel.Stansart]);
        compare(row(model, 1, styleRole), HandleModel.White);
        compare(stylesSpy.count, 2);
    }

    function test_handle_icons() {
        const model = make();
        const icons = model.getHandleIcons(HandleModel.White);
        compare(Object.keys(icons).sort(), ["clicked", "disabled", "diverges", "focus", "hover", "initial"]);
        compare(icons.hover, "qrc:/velControls/res/images/slider-handle/white/hover.svg");
        compare(model.getHandleIcons(HandleModel.Black).initial,
                "qrc:/velControls/res/images/slider-handle/black/initial.svg");
        compare(Object.keys(model.getHandleIcons(3)).length, 0);
    }

    // A slider that owns four values: its delegates ask the model, the owner stores the proposal.
    Component {
        id: sliderComponent
        Item {
            id: slider
            property real low: 0.1
            property real lowInner: 0.3
            property real highInner: 0.6
            property real high: 0.8
            property alias model: handles
            width: 200; height: 20
            HandleModel {
                id: handles
                first: slider.low; second: slider.lowInner; third: slider.highInner; fourth: slider.high
                onChangeSliderValue: (a, b, c, d) => {
                    slider.low = a; slider.lowInner = b; slider.highInner = c; slider.high = d;
                }
            }
            Repeater {
                id: repeater
                model: handles
                Item {
                    required property var model
                    required property int index
                    objectName: "handle" + index
                    x: model.currentValue * slider.width
                    function dragTo(value) { model.currentValue = value; }
                }
            }
            function handle(i) { return repeater.itemAt(i); }
        }
    }

    function test_a_slider_moves_a_pair_through_the_model() {
        const slider = createTemporaryObject(sliderComponent, test);
        slider.handle(1).dragTo(0.5);
        compare([slider.low, slider.lowInner, slider.highInner, slider.high].map(v => Math.round(v * 100)),
                [30, 50, 60, 80]);
        compare(slider.handle(0).x, 60);
        slider.handle(2).dragTo(0.95);
        compare(Math.round(slider.high * 100), 100);
    }
}
