%CELLNOISE  Cellular (feature-point) noise: the nearest feature points of each sample.
%   D = CELLNOISE(LEVELS, X)
%   D = CELLNOISE(LEVELS, X, Y)
%   D = CELLNOISE(LEVELS, X, Y, Z)
%   [D, ID, DX, DY, DZ] = CELLNOISE(LEVELS, X, Y, Z)
%
%   Space is scaled by 0.39815 and cut into unit cubes, 2.5116 input units
%   on a side; each cube holds 0 to 5 feature points (2.6 on average) that
%   follow from the cube's coordinates alone, so one fixed field of points
%   fills all of space. For every sample (X(i), Y(i), Z(i)) CELLNOISE finds
%   the LEVELS nearest feature points and reports them nearest first.
%
%   Example: the distance to the nearest point (F1) and its id, 256 x 256
%     [X, Y] = meshgrid(linspace(0, 20, 256));
%     [D, ID] = cellnoise(1, X, Y);           % ID: one number per cell
%     imwrite(min(D / 2.9, 1), 'f1.png');     % F1 as grey, unclipped
%
%   Errors: a bad call is refused before any output is made, with a fixed
%   message such as 'The maximum number of levels is 5' or
%   'Input 3 must be the same size as input 2.'. What may surprise:
%     - single, integer and logical coordinates are refused with
%       'Input 2 must be a noncomplex double array.': the word that matters
%       is "double"; convert with double(X).
%     - a scalar Y or Z is not expanded ('Input 3 must be the same size as
%       input 2.'): write 0.5 + 0 * X, or repmat(0.5, size(X)).
%     - LEVELS is truncated toward zero to a 32-bit integer first, and a
%       value that does not fit (Inf, 1e10, 2^31) or NaN becomes -2^31:
%       these give 'The number of levels must be > 0', not 'The maximum
%       number of levels is 5'.
%     - the limit of a call depends on LEVELS: numel(X) * LEVELS may not
%       exceed 2147483647, else 'Input 2 has too many elements.'; at
%       LEVELS 5 that is 429496729 samples (a 20724 x 20724 grid). Cut
%       larger fields into tiles ("help noise").
%
%   The reference follows: the inputs and outputs, the values to expect
%   (ranges, with the points of their extremes), tiling, other patterns,
%   non-finite input, memory and time, and more examples.
%
%   Inputs:
%     LEVELS   real double scalar, truncated toward zero: 1 to 5.
%     X        real full double array of any size, empty included: the x
%              coordinate of every sample.
%     Y, Z     optional real full double arrays with the rows and columns of
%              X (trailing dimensions fold into the columns); no scalar
%              expansion. A missing coordinate is 0 at every sample, so
%              CELLNOISE(L, X, Y) is 2-D noise in the plane z = 0 and
%              CELLNOISE(L, X) is 1-D noise along the x axis.
%
%   Outputs, each of size R x C x LEVELS with R = size(X, 1) and
%   C = numel(X) / R; page k holds the k-th nearest point of every sample,
%   laid out like X. An X of size 256 x 256 x 256 gives 256 x 65536 x LEVELS
%   outputs; reshape(D, [size(X) LEVELS]) restores the shape of X. Only the
%   outputs asked for are made.
%     D           distance from the sample to the point, in input units.
%     ID          the point's 32-bit id as an exact double, 0 to 4294967295.
%                 Equal ids mean the same point, so ID(:,:,1) labels the
%                 Voronoi cell of each sample.
%     DX, DY, DZ  the vector from the sample to the point, in input units.
%
%   Values to expect. Every distance lies from 0 to 8.7005 input units:
%   the points a call finds lie in the 3 x 3 x 3 cubes around the sample,
%   at most 2 * sqrt(3) cube edges away; so does F2 - F1. The
%   largest values a search found (4e7 samples uniform in [-1000, 1000)^3
%   and a local search from the largest), with a point that gives each:
%     F1, D(:,:,1)         2.882736 at (-699.86196775541, -80.020721503155, 704.22790793657)
%     F2, D(:,:,2)         3.036811 at (652.09188626931, 773.04749900195, 584.55473706791)
%     F5, D(:,:,5)         3.381362 at (-237.86864046166, 502.46277824987, 352.02979065325)
%     D(:,:,2) - D(:,:,1)  2.627649 at (17.889769093160, 991.46214838253, 692.41492118772)
%   These come from rare samples far from every point and are not bounds:
%   a longer search may find larger ones, up to 8.7005. The smallest are 0
%   for F1 (at each feature point) and F2 - F1 (on the borders between
%   cells); F2 comes close to 0 where two points lie close together
%   (0.015676 at (482.47377533701, 130.94530737618, 828.83593975554)).
%   Random samples (same 4e7 samples; the plane z = 0 gives much the same):
%                          0.1 % to 99.9 % quantile   mean    std
%     F1                   0.113 to 2.078             1.000   0.352
%     F2                   0.399 to 2.278             1.334   0.319
%     F5                   1.061 to 2.674             1.888   0.264
%     F2 - F1              0.000 to 1.565             0.334   0.281
%     ID                   spread over the whole range 0 to 4294967295
%   For a picture, min(F1 / 2.9, 1) clips no sample the search found;
%   F1 / 8.7005 never exceeds 1.
%
%   Tiling: the field of points does not repeat. For a loop, sample a
%   circle ("help noise"); for a picture that tiles, NOISE_TILE blends
%   shifted copies, as in
%     F = noise_tile(@(x, y, z) cellnoise(1, x, y, z), 256, 16);
%
%   Determinism: CELLNOISE is a pure function of its inputs, with no seed and
%   no state. The same coordinates give the same values, bit for bit, on
%   every call, run, machine and build (IEEE double arithmetic throughout,
%   no fused multiply-add).
%
%   Another pattern: there is no seed; shift the coordinates instead, by a
%   different amount per pattern, as in the last example: the field does
%   not repeat, so shifts that differ by more than the window's width give
%   unrelated cells. Keep |X + shift| far below 5.39e9 (beyond it no point
%   is found). The shifted pattern is the unshifted one moved exactly when
%   X + shift is exact in double precision (X a multiple of 2^-22 and
%   |X + shift| < 2^31, say).
%
%   Non-finite input: a sample with a NaN or infinite coordinate, or one
%   beyond about 5.39e9 in magnitude, finds no feature point: every distance
%   is 2511.616099459999, every id 0 and every offset component NaN.
%
%   Memory and time: each output holds numel(X) * LEVELS doubles. In Octave
%   the package's module (an oct-file) holds little more than its outputs at
%   its peak: plan 8 * numel(X) * LEVELS bytes per output asked for, beyond
%   the inputs; a MEX build holds each output about twice (16 * numel(X) *
%   LEVELS bytes), as Octave's MEX interface copies it. LEVELS 5 with five
%   outputs on a 2048 x 2048 grid makes 0.84 GB of outputs and peaks at
%   0.93 GB resident as an oct-file, 1.75 GB as a MEX file. A call cannot be
%   interrupted with Ctrl-C until it returns; LEVELS 5 with five outputs on
%   4096 x 4096 random samples took about 5 s here as an oct-file. Cut
%   large jobs into tiles of rows ("help noise" shows how, with the same bits as one call).
%
%   Example: Voronoi cells and their borders on a 256 x 256 grid
%     [X, Y] = meshgrid(linspace(0, 20, 256));
%     [D, ID] = cellnoise(2, X, Y);
%     borders = D(:,:,2) - D(:,:,1);      % 0 on the cell borders
%     cells = mod(ID(:,:,1), 251) / 250;  % one grey level per cell
%     imwrite(cells .* min(1, 4 * borders), 'cells.png');
%
%   Slices: a picture of the plane z = 0 cuts through cells in 3-D, most
%   of whose points lie off the plane; each cell of the slice is a convex
%   polygon. F2 - F1 rises across a border as fast as the in-plane part of
%   the difference of the unit vectors toward the two points, slowly where
%   they lie one above the other, so borders drawn from it widen there
%   into dark wedges. VORONOI_EXAMPLE draws borders of even width from the
%   offsets DX and DY instead.
%
%   Example: two unrelated cell patterns, the second shifted by 1000 units
%     [X, Y] = meshgrid((0:127) / 8);
%     [~, A] = cellnoise(1, X, Y);
%     [~, B] = cellnoise(1, X + 1000, Y + 1000);
%     assert(isempty(intersect(A(:), B(:))));   % no point in common
%
%   See also SIMPLEX, GRADNOISE, NOISE_TILE, NOISE, VORONOI_EXAMPLE.

% Tests, run by Octave's "test cellnoise"; MATLAB reads them as comments.
%
%!shared bits
%! ## Bit patterns as 32-bit halves: exact in assert on every Octave version.
%! bits = @(v) typecast (double (v(:)), "uint32");
%
% The five nearest feature points of the origin, nearest first.
%!test
%! [d, id, dx, dy, dz] = cellnoise (5, 0, 0, 0);
%! assert (size (d), [1 1 5]);
%! assert (bits (d), bits (hex2num ({"3FE4BC8BCFD5389E"; "3FF2EF9764C196B1"; ...
%!                                    "3FF69F2FB04744FB"; "3FF8C4423F6D2CE4"; ...
%!                                    "3FF8F534176F725B"})));
%! assert (id(:), [779667506; 2226598506; 3711896046; 372865459; 3072618700]);
%! assert (bits ([dx(1) dy(1) dz(1)]), ...
%!         bits ([-0.17263397601792504 -0.11249499500282487 -0.6143834106118875]));
%
% Missing coordinates are 0; trailing dimensions fold into the columns.
%!test
%! x = [0.5 -1.25 7];  y = [2 0.25 -3];
%! assert (bits (cellnoise (3, x)), bits (cellnoise (3, x, zeros (1, 3), zeros (1, 3))));
%! assert (bits (cellnoise (3, x, y)), bits (cellnoise (3, x, y, zeros (1, 3))));
%! assert (size (cellnoise (2, zeros (2, 3, 4))), [2 12 2]);
%! assert (size (cellnoise (4, zeros (0, 3))), [0 3 4]);
%
% Samples that find no feature point.
%!test
%! [d, id, dx, dy, dz] = cellnoise (2, [NaN Inf -Inf 6e9], [0 0 0 0], [0 0 0 0]);
%! assert (bits (d), bits (hex2num (repmat ("40A39F3B71636F8F", 8, 1))));
%! assert (all (id(:) == 0));
%! assert (all (isnan ([dx(:); dy(:); dz(:)])));
%
% The documented extremes, and the largest F2 - F1 of an earlier, shorter
% search: each point gives its value to the digits shown, within the bound
% of the search's reach.
%!test
%! table = {
%!   [-699.86196775541, -80.020721503155, 704.22790793657], 1, 0, 2.882736
%!   [652.09188626931, 773.04749900195, 584.55473706791],   2, 0, 3.036811
%!   [-237.86864046166, 502.46277824987, 352.02979065325],  5, 0, 3.381362
%!   [17.889769093160, 991.46214838253, 692.41492118772],   2, 1, 2.627649
%!   [482.47377533701, 130.94530737618, 828.83593975554],   2, 0, 0.015676
%!   [-665.355098275, -163.344570946, 534.166767809],       2, 1, 2.580565
%! };
%! for n = 1:rows (table)
%!   [p, level, minus, value] = table{n, :};
%!   d = cellnoise (5, p(1), p(2), p(3));
%!   v = d(level) - minus * d(1);
%!   assert (v, value, 5e-7);
%!   assert (v >= 0 && v <= 8.7005);
%! end
%
% The documented ranges hold over a spread of samples.
%!test
%! t = (1:20000)';
%! p = mod (t * [0.6180339887498949 0.7548776662466927 0.5698402909980532], 1) * 2000 - 1000;
%! [d, id] = cellnoise (5, p(:, 1), p(:, 2), p(:, 3));
%! assert (all (d(:) >= 0 & d(:) <= 8.7005));
%! assert (all (d(:, :, 1) < 2.9));
%! assert (std (d(:, :, 1)), 0.352, 0.01);
%! assert (all (diff (d, 1, 3)(:) >= 0));
%! assert (all (id(:) == fix (id(:)) & id(:) >= 0 & id(:) <= 4294967295));
%
% The same coordinates give the same bits.
%!test
%! x = linspace (-50, 50, 1001);
%! [d1, i1] = cellnoise (5, x, x / 3, -x);
%! [d2, i2] = cellnoise (5, x, x / 3, -x);
%! assert (isequal (bits (d1), bits (d2)) && isequal (i1, i2));
%
%!error <Too few input arguments> cellnoise (1)
%!error <The number of levels must be > 0> cellnoise (0, 1)
%!error <The maximum number of levels is 5> cellnoise (6, 1)
%!error <Input 1 must be a noncomplex scalar double> cellnoise ([1 2], 1)
%!error <Input 2 must be a noncomplex double array> cellnoise (1, single (1))
%!error <Input 2 must be a full double array, not sparse> cellnoise (1, sparse (1))
%!error <Input 3 must be the same size as input 2> cellnoise (1, [1 2], [1; 2])
%
% Demos, run by Octave's "demo cellnoise": each draws a picture.
%!demo
%! ## F1, the distance to the nearest feature point, 20 units across
%! [X, Y] = meshgrid (linspace (0, 20, 256));
%! imagesc (cellnoise (1, X, Y));
%! axis image off;  colormap (gray (256));
%! title ("F1 = cellnoise (1, X, Y)");
%!demo
%! ## The cells: one grey level per id of the nearest point
%! [X, Y] = meshgrid (linspace (0, 20, 256));
%! [~, ID] = cellnoise (1, X, Y);
%! imagesc (mod (ID, 251));
%! axis image off;  colormap (gray (256));
%! title ("[~, ID] = cellnoise (1, X, Y): mod (ID, 251)");
%!demo
%! ## F2 - F1: 0 on the borders of the cells, which the plane z = 0 cuts
%! ## through cells in 3-D (see voronoi_example for borders of even width)
%! [X, Y] = meshgrid (linspace (0, 20, 256));
%! D = cellnoise (2, X, Y);
%! imagesc (D(:,:,2) - D(:,:,1));
%! axis image off;  colormap (gray (256));
%! title ("F2 - F1");
