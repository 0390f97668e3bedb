%SIMPLEX  Simplex noise in 3-D, in single precision, at every element.
%   V = SIMPLEX(X)
%   V = SIMPLEX(X, Y)
%   V = SIMPLEX(X, Y, Z)
%
%   Evaluates three-dimensional simplex noise at every sample
%   (X(i), Y(i), Z(i)): the point is skewed into a cubic lattice, the cube
%   is split into six tetrahedra, and each corner of the tetrahedron that
%   holds the point adds a radially decaying kernel times the dot product
%   of the corner's gradient with the offset from it. Each coordinate is
%   rounded to single precision first and the noise is computed in single
%   precision.
%
%   Inputs:
%     X        real full double array of any size, empty included: the x
%              coordinate of every sample.
%     Y, Z     optional real full double arrays with the rows and columns of
%              X (trailing dimensions fold into the columns); no scalar
%              expansion. A missing coordinate is 0 at every sample, so
%              SIMPLEX(X, Y) is 2-D noise in the plane z = 0 and SIMPLEX(X)
%              is 1-D noise along the x axis.
%
%   Output:
%     V        real double array of size R x C, with R = size(X, 1) and
%              C = numel(X) / R: V(i) is the noise at sample i, a
%              single-precision value widened exactly to double, so
%              double(single(V)) equals V. An X of size 2 x 3 x 4 gives a
%              2 x 12 V; reshape(V, size(X)) restores it.
%
%   Values to expect (measured over 2e7 samples uniform in [-1000, 1000)^3):
%     3-D, 2-D and 1-D alike   -0.989 to 0.989, within about -1 to 1
%   The mean is 0. Lattice points give about 9.5e-9, not exactly 0.
%
%   Determinism: SIMPLEX is a pure function of its inputs, with no seed and
%   no state. The same coordinates give the same values, bit for bit, on
%   every call, run, machine and build (IEEE single and double arithmetic
%   in a fixed order, no fused multiply-add).
%
%   Non-finite input: a NaN coordinate gives NaN. Otherwise an infinite
%   coordinate gives 0, as does a coordinate beyond the single-precision
%   range (about 3.4e38) or large enough that the skewed lattice position
%   reaches 2^31 in magnitude (for example 3e9).
%
%   Errors: a bad call is refused before any output is made, with a fixed
%   message such as 'Input 2 must be the same size as input 1.'.
%   Coordinates must be full (not sparse), real and of class double:
%   convert with double(...).
%
%   Example: a fractal sum of four octaves on a 256 x 256 grid
%     [X, Y] = meshgrid(linspace(0, 8, 256));
%     V = zeros(size(X));
%     for k = 0:3
%       V = V + 0.5^k * simplex(2^k * X, 2^k * Y, k + 0.5);
%     end
%     imwrite((V / 1.875 + 1) / 2, 'simplex.png');
%
%   See also GRADNOISE, CELLNOISE.

% Tests, run by Octave's "test simplex"; MATLAB reads them as comments.
%
%!shared sbits, bits
%! sbits = @(v) typecast (single (v(:)), "uint32");
%! bits = @(v) typecast (double (v(:)), "uint64");
%
% Known values: single-precision bit patterns.
%!test
%! table = {
%!   [100.5 0 0],          0xBE17FFB2   % -0.14843634
%!   [12.25 -7.5 3.125],   0x3F33C0C4   % 0.70216012
%!   [0.1 0.2 0.3],        0x3F1D338D   % 0.61406785
%!   [-0.1 -0.2 -0.3],     0xBF196ADA   % -0.59928668
%!   [0 0 0],              0x32233571   % 9.5e-9
%!   [0.5 0.5 0.5],        0xB2233571   % -9.5e-9
%!   [1 2 3],              0x32233571   % 9.5e-9
%! };
%! for n = 1:rows (table)
%!   [p, expected] = table{n, :};
%!   v = simplex (p(1), p(2), p(3));
%!   assert (class (v), "double");
%!   assert (sbits (v), expected);
%!   assert (double (single (v)), v);
%! end
%! p = cell2mat (table(:, 1));
%! assert (sbits (simplex (p(:, 1), p(:, 2), p(:, 3))), [table{:, 2}]');
%
% Coordinates are rounded to single precision first.
%!assert (bits (simplex (0.1, 0.2, 0.3)), bits (simplex (double (single (0.1)), 0.2, 0.3)))
%
% Missing coordinates are 0; trailing dimensions fold into the columns.
%!test
%! x = [0.3 -1.7 12.25];  y = [0.5 2.125 -3.75];
%! assert (bits (simplex (x)), bits (simplex (x, [0 0 0], [0 0 0])));
%! assert (bits (simplex (x, y)), bits (simplex (x, y, [0 0 0])));
%! assert (size (simplex (zeros (2, 3, 4))), [2 12]);
%! assert (size (simplex (zeros (3, 0))), [3 0]);
%
% NaN gives NaN; infinite or huge coordinates give 0.
%!assert (isnan (simplex ([NaN 0.5], [0.5 NaN], [0.5 Inf])))
%!assert (simplex ([Inf -Inf 3e9 1e39 -1e39 0.5], [0 0 0 0 0 Inf], [0 0 0 0 0 -Inf]), zeros (1, 6))
%
% The documented ranges hold over a spread of samples.
%!test
%! t = (1:100000)';
%! p = mod (t * [0.6180339887498949 0.7548776662466927 0.5698402909980532], 1) * 2000 - 1000;
%! v3 = simplex (p(:, 1), p(:, 2), p(:, 3));
%! v2 = simplex (p(:, 1), p(:, 2));
%! v1 = simplex (p(:, 1));
%! assert (all (abs ([v3; v2; v1]) < 1));
%! assert (max (v3) > 0.8 && min (v3) < -0.8);
%! assert (abs (mean (v3)) < 0.01);
%
% The same coordinates give the same bits.
%!test
%! x = linspace (-50, 50, 10001);
%! assert (isequal (bits (simplex (x, x / 3, -x)), bits (simplex (x, x / 3, -x))));
%
%!error <Too few input arguments> simplex ()
%!error <Too many input arguments> simplex (1, 2, 3, 4)
%!error <Input 1 must be a noncomplex double array> simplex (int32 (1))
%!error <Input 2 must be a noncomplex double array> simplex (1, single (1))
%!error <Input 1 must be a full double array, not sparse> simplex (sparse (1))
%!error <Input 2 must be the same size as input 1> simplex ([1 2], 1)
%!error <Input 3 must be the same size as input 1> simplex ([1 2], [1 2], [1; 2])
